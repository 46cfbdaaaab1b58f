#pragma once
// An application-wide event channel per payload type: any code can raise a T, and every callback
// subscribed for that same T receives it, without either side holding a reference to the other.
//
// - GlobalEvents<T>::SubscribeHappened(callback) appends the callback (twice subscribed, called
//   twice); the first subscriber of an empty channel registers the channel with
//   GlobalEventsMaitenance.
// - UnsubscribeHappened removes the callback's last occurrence; one not subscribed is ignored. An
//   emptied channel stays registered.
// - Call(eventData) delivers to the current subscribers in subscription order; with none it does
//   nothing (and registers nothing). A callback that throws ends the delivery, and the exception
//   passes to the caller of Call.
// - Channels and the registry belong to the current Kiln::Context: made on first use, kept until
//   the context goes, so each test starts with none. Frame-loop thread only; nothing is locked.
//
// GlobalEvents<> (GlobalEvents<void>) is the common base of all channels, so channels of
// different payload types can be kept in one list.
#include "core/Context.h"
#include "event/Event.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Harrowmint {

template <class T = void>
class GlobalEvents;

template <>
class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = default;
    GlobalEvents(const GlobalEvents&) = delete;
    GlobalEvents& operator=(const GlobalEvents&) = delete;

protected:
    GlobalEvents() = default;
};

// The registry of every channel that has ever had a subscriber. It only grows.
class GlobalEventsMaitenance {
public:
    GlobalEventsMaitenance() = delete;

    // Adds the channel unless the registry already holds it.
    static void RegisterNewEventSystem(GlobalEvents<>& eventSystem);
    // The registered channels, in the order they were first subscribed to.
    static const std::vector<GlobalEvents<>*>& RegisteredEventSystems();

private:
    struct Registry {
        std::vector<GlobalEvents<>*> globalEvents;
    };
    static Registry& Current() { return Kiln::Context::Current().Get<Registry>(); }
};

template <class T>
class GlobalEvents final : public GlobalEvents<void> {
    static_assert(!std::is_void_v<T>, "a channel carries a value");

public:
    using Happened = Kiln::Event<const T&>;

    template <class TObject>
    static void SubscribeHappened(TObject* object, void (TObject::*method)(const T&))
    {
        GlobalEvents& channel = PrepareForSubscriber();
        channel.m_eventBackingDelegate.Subscribe(object, method);
    }

    template <class TObject>
    static void UnsubscribeHappened(TObject* object, void (TObject::*method)(const T&))
    {
        EventSystemInstance().m_eventBackingDelegate.Unsubscribe(object, method);
    }

    // A free callable; keep the returned id to unsubscribe it.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, const T&>>>
    static Kiln::HandlerId SubscribeHappened(F&& callback)
    {
        GlobalEvents& channel = PrepareForSubscriber();
        return channel.m_eventBackingDelegate.Subscribe(std::forward<F>(callback));
    }

    static void UnsubscribeHappened(Kiln::HandlerId id)
    {
        EventSystemInstance().m_eventBackingDelegate.Unsubscribe(id);
    }

    static void Call(const T& eventData) { EventSystemInstance().m_eventBackingDelegate.Raise(eventData); }

    static std::size_t SubscriberCount() { return EventSystemInstance().m_eventBackingDelegate.SubscriberCount(); }

private:
    GlobalEvents() = default;

    // The class-wide channel object for T, held by the current context so each context has its own.
    struct InstanceSlot {
        std::unique_ptr<GlobalEvents> s_eventSystemInstance;
    };

    static GlobalEvents& EventSystemInstance()
    {
        InstanceSlot& slot = Kiln::Context::Current().Get<InstanceSlot>();
        if (!slot.s_eventSystemInstance)
            slot.s_eventSystemInstance.reset(new GlobalEvents());
        return *slot.s_eventSystemInstance;
    }

    static GlobalEvents& PrepareForSubscriber()
    {
        GlobalEvents& channel = EventSystemInstance();
        if (!channel.m_eventBackingDelegate.HasSubscribers())
            GlobalEventsMaitenance::RegisterNewEventSystem(channel);
        return channel;
    }

    Happened m_eventBackingDelegate;
};

} // namespace Harrowmint
