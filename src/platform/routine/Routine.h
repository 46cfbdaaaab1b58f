#pragma once
// Routines: C++20 coroutines that a component starts and owns.
//
//   Kiln::Routine Blink() { for (;;) { co_await Kiln::WaitForSeconds{0.5f}; Toggle(); } }
//   _blink = StartRoutine(Blink());
//
// Starting runs the body at once up to its first co_await. WaitOneFrame resumes it in the next
// frame's routine phase; WaitForSeconds{t} in the first routine phase at which t seconds of game
// time have passed since the wait began.
//
// Frames come from RoutineFramePool::Shared(), not from the heap (see routine/RoutineFramePool.h).
#include "routine/RoutineFramePool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace Kiln {

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct WaitOneFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const noexcept
    {
        h.promise().waitKind = P::WaitKind::Frame;
    }
    void await_resume() const noexcept { }
};

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const noexcept
    {
        h.promise().waitKind = P::WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept { }
};

class Routine {
public:
    struct promise_type {
        enum class WaitKind { None, Frame, Seconds };
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0.0f;

        static void* operator new(std::size_t bytes) { return RoutineFramePool::Shared().Allocate(bytes); }
        static void operator delete(void* frame) noexcept { RoutineFramePool::Free(frame); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { }
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h)
        : _handle(h)
    {
    }
    Routine(Routine&& o) noexcept
        : _handle(std::exchange(o._handle, {}))
    {
    }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (_handle)
            _handle.destroy();
    }

    // The scheduler takes the coroutine over.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

} // namespace Kiln
