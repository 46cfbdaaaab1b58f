/*
 * Stores any callable behind one type by pairing raw storage with a table of functions that know
 * the real type. The constructor picks inline or heap storage and the matching table; calls, moves
 * and destruction then go through that table. A null table pointer means empty, and the storage is
 * meaningful only while the pointer is set.
 */
#pragma once
// A move-only callable with inline storage: small handlers (a member function bound to an object,
// a lambda capturing a few pointers) never touch the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Kiln {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t InlineSize = 48;

    Callback() = default;

    // Without this constraint, a non-const Callback lvalue would match here and be wrapped inside
    // another Callback instead of hitting the deleted copy.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& f) // NOLINT(google-explicit-constructor): converting like std::function
    {
        using Fn = std::decay_t<F>;
        // Moving a Callback is noexcept, so a callable whose own move may throw goes to the heap,
        // where only its pointer moves.
        if constexpr (sizeof(Fn) <= InlineSize && alignof(Fn) <= alignof(std::max_align_t)
                      && std::is_nothrow_move_constructible_v<Fn>) {
            new (_storage) Fn(std::forward<F>(f));
            _ops = &InlineOps<Fn>::ops;
        } else {
            *reinterpret_cast<Fn**>(_storage) = new Fn(std::forward<F>(f));
            _ops = &HeapOps<Fn>::ops;
        }
    }

    Callback(Callback&& other) noexcept { MoveFrom(other); }
    Callback& operator=(Callback&& other) noexcept
    {
        if (this != &other) {
            // MoveFrom writes over the storage without destroying what is there, so the old
            // callable must go first. Moving from an empty callback leaves this one empty.
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }

    // The callback must not be empty. The const applies to the wrapper only: a mutable lambda may
    // still change its captures.
    R operator()(Args... args) const
    {
        return _ops->invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

    void Reset()
    {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };

    template <class Fn>
    struct InlineOps {
        static R Invoke(void* p, Args&&... a) { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); }
        // Ends the source's life as well, which is why MoveFrom clears the source's table without
        // calling destroy.
        static void Move(void* dst, void* src) { new (dst) Fn(std::move(*static_cast<Fn*>(src))); static_cast<Fn*>(src)->~Fn(); }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops ops{&Invoke, &Move, &Destroy};
    };
    template <class Fn>
    struct HeapOps {
        static R Invoke(void* p, Args&&... a) { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); }
        // Ownership passes with the pointer; once the source's table is cleared, only the
        // destination deletes the callable.
        static void Move(void* dst, void* src) { *static_cast<Fn**>(dst) = *static_cast<Fn**>(src); }
        static void Destroy(void* p) { delete *static_cast<Fn**>(p); }
        static constexpr Ops ops{&Invoke, &Move, &Destroy};
    };

    void MoveFrom(Callback& other)
    {
        if (other._ops) {
            other._ops->move(_storage, other._storage);
            _ops = other._ops;
            other._ops = nullptr;
        }
    }

    // Holds either the callable itself or, for the heap case, just a pointer to it.
    alignas(std::max_align_t) unsigned char _storage[InlineSize] = {};
    const Ops* _ops = nullptr;
};

} // namespace Kiln
