#pragma once
// Event<Args...>: a multicast list of callbacks.
//
// - Subscribers run in subscription order; the same handler subscribed twice runs twice.
// - A handler has identity: an object plus a member function, or the HandlerId that Subscribe
//   returned for a free callable. Unsubscribe removes the last occurrence; an absent one is ignored.
// - Raise walks the list as it stood when the raise began: handlers that subscribe or unsubscribe
//   during a raise change the next raise, not this one. Nested raises are fine.
// - Raising allocates nothing. Subscribing may allocate when the list grows past its largest size
//   so far; unsubscribing keeps the memory for the next subscriber.
#include "event/Callback.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>

namespace Kiln {

struct HandlerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(HandlerId, HandlerId) = default;
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...))
    {
        Slot& slot = Append(Callback<void(Args...)>([object, method](Args... a) { (object->*method)(std::forward<Args>(a)...); }));
        slot.object = object;
        StoreMethod(slot, method);
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...))
    {
        Slot probe;
        StoreMethod(probe, method);
        RemoveLast([&](const Slot& s) {
            return s.object == object && s.methodSize == probe.methodSize
                && std::memcmp(s.method, probe.method, probe.methodSize) == 0;
        });
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    HandlerId Subscribe(F&& callable)
    {
        Slot& slot = Append(Callback<void(Args...)>(std::forward<F>(callable)));
        slot.id = HandlerId{++_nextId};
        return slot.id;
    }

    void Unsubscribe(HandlerId id)
    {
        if (id)
            RemoveLast([&](const Slot& s) { return s.id == id; });
    }

    // Calls every current subscriber in order; does nothing when there is none.
    void Raise(Args... args)
    {
        if (_live == 0)
            return;
        const std::uint64_t began = ++_clock;
        const std::size_t count = _count;
        ++_raising;
        struct Leave {
            Event* e;
            ~Leave()
            {
                if (--e->_raising == 0 && e->_removed > 0)
                    e->Compact();
            }
        } leave{this};
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = _slots[i];
            if (slot.added < began && (slot.removed == 0 || slot.removed > began))
                slot.callback(args...);
        }
    }

    std::size_t SubscriberCount() const { return _live; }
    bool HasSubscribers() const { return _live > 0; }

private:
    struct Slot {
        Callback<void(Args...)> callback;
        const void* object = nullptr;
        unsigned char method[16] = {};
        std::size_t methodSize = 0;
        HandlerId id;
        std::uint64_t added = 0;
        std::uint64_t removed = 0; // 0 while subscribed
    };

    template <class M>
    static void StoreMethod(Slot& slot, M method)
    {
        static_assert(sizeof(M) <= sizeof(slot.method), "member function pointer too large");
        std::memcpy(slot.method, &method, sizeof(M));
        slot.methodSize = sizeof(M);
    }

    Slot& Append(Callback<void(Args...)>&& cb)
    {
        // A deque keeps existing slots in place, so a subscribe during a raise never moves the
        // callable that is running. Slots past _count are kept for reuse: a listener that comes
        // and goes every time its pooled object is taken and returned allocates nothing.
        Slot& slot = _count < _slots.size() ? _slots[_count] : _slots.emplace_back();
        ++_count;
        slot = Slot{};
        slot.callback = std::move(cb);
        slot.added = ++_clock;
        ++_live;
        return slot;
    }

    template <class Match>
    void RemoveLast(Match match)
    {
        for (std::size_t i = _count; i-- > 0;) {
            Slot& s = _slots[i];
            if (s.removed == 0 && match(s)) {
                s.removed = ++_clock;
                --_live;
                ++_removed;
                if (_raising == 0)
                    Compact();
                return;
            }
        }
    }

    void Compact()
    {
        std::size_t write = 0;
        for (std::size_t read = 0; read < _count; ++read) {
            if (_slots[read].removed != 0)
                continue;
            if (write != read)
                _slots[write] = std::move(_slots[read]);
            ++write;
        }
        // The tail keeps its memory; only the handlers go.
        for (std::size_t i = write; i < _count; ++i)
            _slots[i].callback.Reset();
        _count = write;
        _removed = 0;
    }

    std::deque<Slot> _slots; // [0, _count) in use, the rest spare
    std::size_t _count = 0;
    std::size_t _live = 0;
    std::size_t _removed = 0;
    int _raising = 0;
    std::uint64_t _clock = 0;
    std::uint64_t _nextId = 0;
};

} // namespace Kiln
