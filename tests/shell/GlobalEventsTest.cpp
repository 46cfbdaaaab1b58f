/*
 * Checks a publish and subscribe system with one channel per event type, reached through static
 * calls and stored in whichever context is installed. A channel enters the registry with its first
 * subscriber and stays there, even when it empties again. Calls deliver at once, in subscription
 * order, and an exception from a subscriber goes straight to the caller. The fixture installs its
 * own context for each test, and the subscribers write to a list of strings that shows who was
 * called and in what order.
 */
#include "shell/GlobalEvents.h"

#include "core/Context.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// With no argument this names the void channel, the type through which the registry holds its
// entries.
template <class T = void>
using Channel = Harrowmint::GlobalEvents<T>;
using Harrowmint::GlobalEventsMaitenance;

struct LevelLoaded {
    int level = 0;
};
struct ScoreChanged {
    std::string text;
};

// A fresh context per test: no channel or registry entry leaks from one test to the next.
class GlobalEventsFixture : public ::testing::Test {
protected:
    template <class T>
    static int RegisteredChannelsOf()
    {
        int n = 0;
        // The registry does not tell the event type, so each entry is tried with a dynamic cast; a
        // match adds 1 and a miss adds 0.
        for (Channel<>* channel : GlobalEventsMaitenance::RegisteredEventSystems())
            n += dynamic_cast<Channel<T>*>(channel) != nullptr;
        return n;
    }

    Kiln::MemorySettingsStore settings;
    Kiln::RecordingHaptics haptics;
    Kiln::RecordingLogSink log;
    // Declaration order matters: the context is built from the three members above it, and the
    // scope below installs it. Destruction runs backwards, so the scope ends before the context
    // goes, and the context before what it refers to.
    Kiln::Context context{settings, haptics, log};
    Kiln::ScopedContext installed{context};
    std::vector<std::string> calls;
};

class GlobalEvents : public GlobalEventsFixture { };

struct Listener {
    // A pointer to the test's list, so that two listeners can write to the same place and still be
    // different objects.
    std::vector<std::string>* calls;
    void OnLevelLoaded(const LevelLoaded& e) { calls->push_back("member " + std::to_string(e.level)); }
};

TEST_F(GlobalEvents, CallWithNoSubscribersDoesNothingAndRegistersNothing)
{
    // Sending alone does not create a registry entry; only a subscription does.
    Channel<LevelLoaded>::Call({3});
    EXPECT_TRUE(GlobalEventsMaitenance::RegisteredEventSystems().empty());
}

TEST_F(GlobalEvents, DeliversToEverySubscriberInSubscriptionOrder)
{
    Listener listener{&calls};
    Channel<LevelLoaded>::SubscribeHappened(
        [this](const LevelLoaded& e) { calls.push_back("first " + std::to_string(e.level)); });
    Channel<LevelLoaded>::SubscribeHappened(&listener, &Listener::OnLevelLoaded);
    // The same object and method a second time is kept as a separate subscription, so it is called
    // twice.
    Channel<LevelLoaded>::SubscribeHappened(&listener, &Listener::OnLevelLoaded);
    // A callback may also take the event by value.
    Channel<LevelLoaded>::SubscribeHappened(
        [this](LevelLoaded e) { calls.push_back("last " + std::to_string(e.level)); });

    Channel<LevelLoaded>::Call({7});

    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "member 7", "member 7", "last 7"}));
}

TEST_F(GlobalEvents, UnsubscribeRemovesTheLastOccurrenceAndIgnoresStrangers)
{
    Listener listener{&calls};
    Listener stranger{&calls};
    Channel<LevelLoaded>::SubscribeHappened(&listener, &Listener::OnLevelLoaded);
    const Kiln::HandlerId id
        = Channel<LevelLoaded>::SubscribeHappened([this](const LevelLoaded&) { calls.push_back("lambda"); });
    Channel<LevelLoaded>::SubscribeHappened(&listener, &Listener::OnLevelLoaded);

    // The list is member, lambda, member. Removing the last match leaves member, lambda; removing
    // the first would leave the lambda in front, and the order checked below would fail.
    Channel<LevelLoaded>::UnsubscribeHappened(&listener, &Listener::OnLevelLoaded);
    // The stranger has the same type, method and list as the listener but another address, so it
    // matches no subscription and nothing is removed.
    Channel<LevelLoaded>::UnsubscribeHappened(&stranger, &Listener::OnLevelLoaded);
    // An id that belongs to no subscription is ignored as well.
    Channel<LevelLoaded>::UnsubscribeHappened(Kiln::HandlerId{9999});
    Channel<LevelLoaded>::Call({1});
    EXPECT_EQ(calls, (std::vector<std::string>{"member 1", "lambda"}));

    calls.clear();
    Channel<LevelLoaded>::UnsubscribeHappened(id);
    // Repeating an id that is already gone has no effect and does not take the remaining member
    // subscription with it.
    Channel<LevelLoaded>::UnsubscribeHappened(id);
    Channel<LevelLoaded>::UnsubscribeHappened(&listener, &Listener::OnLevelLoaded);
    Channel<LevelLoaded>::Call({2});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Channel<LevelLoaded>::SubscriberCount(), 0u);
}

TEST_F(GlobalEvents, ChannelIsRegisteredOnceHoweverOftenItEmptiesAndRefills)
{
    const Kiln::HandlerId first = Channel<LevelLoaded>::SubscribeHappened([](const LevelLoaded&) {});
    EXPECT_EQ(RegisteredChannelsOf<LevelLoaded>(), 1);
    const Kiln::HandlerId second = Channel<LevelLoaded>::SubscribeHappened([](const LevelLoaded&) {});
    EXPECT_EQ(RegisteredChannelsOf<LevelLoaded>(), 1);
    // One subscriber remains at this point; the next removal is the one that empties the channel.
    Channel<LevelLoaded>::UnsubscribeHappened(first);

    // Emptied: it stays registered, and the next first subscriber does not add it again.
    Channel<LevelLoaded>::UnsubscribeHappened(second);
    EXPECT_EQ(Channel<LevelLoaded>::SubscriberCount(), 0u);
    EXPECT_EQ(RegisteredChannelsOf<LevelLoaded>(), 1);
    Channel<LevelLoaded>::SubscribeHappened([](const LevelLoaded&) {});
    EXPECT_EQ(RegisteredChannelsOf<LevelLoaded>(), 1);
    // The helper counts only channels of this type, so the total size is checked too: nothing else
    // has slipped into the registry.
    EXPECT_EQ(GlobalEventsMaitenance::RegisteredEventSystems().size(), 1u);
}

TEST_F(GlobalEvents, ChannelsOfDifferentTypesAreIndependent)
{
    Channel<LevelLoaded>::SubscribeHappened(
        [this](const LevelLoaded& e) { calls.push_back("level " + std::to_string(e.level)); });
    Channel<ScoreChanged>::SubscribeHappened([this](const ScoreChanged& e) { calls.push_back("score " + e.text); });
    Channel<int>::SubscribeHappened([this](int v) { calls.push_back("int " + std::to_string(v)); });

    Channel<ScoreChanged>::Call({"120"});
    Channel<int>::Call(5);
    Channel<LevelLoaded>::Call({2});
    Channel<long>::Call(6); // nobody listens for long: an int subscriber must not hear it

    EXPECT_EQ(calls, (std::vector<std::string>{"score 120", "int 5", "level 2"}));
    // Three types were subscribed to. The call on the long channel had no subscriber and so added
    // no fourth entry.
    EXPECT_EQ(GlobalEventsMaitenance::RegisteredEventSystems().size(), 3u);
    EXPECT_EQ(RegisteredChannelsOf<ScoreChanged>(), 1);
    EXPECT_EQ(RegisteredChannelsOf<long>(), 0);
}

TEST_F(GlobalEvents, ThrowingCallbackEndsDeliveryAndReachesTheCaller)
{
    Channel<LevelLoaded>::SubscribeHappened([this](const LevelLoaded&) { calls.push_back("before"); });
    Channel<LevelLoaded>::SubscribeHappened([](const LevelLoaded& e) {
        // One subscriber covers both paths: level -1 makes it throw, level 1 lets delivery go on
        // to the next.
        if (e.level < 0)
            throw std::invalid_argument("negative level");
    });
    Channel<LevelLoaded>::SubscribeHappened([this](const LevelLoaded&) { calls.push_back("after"); });

    // Delivery stops at the throw: the subscriber before it has already run, and the one after it
    // is not reached.
    EXPECT_THROW(Channel<LevelLoaded>::Call({-1}), std::invalid_argument);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));

    // The channel is still whole afterwards.
    calls.clear();
    Channel<LevelLoaded>::Call({1});
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    // An exception does not unsubscribe anyone, the thrower included.
    EXPECT_EQ(Channel<LevelLoaded>::SubscriberCount(), 3u);
}

TEST_F(GlobalEvents, EachContextHasItsOwnChannelsAndRegistry)
{
    Channel<LevelLoaded>::SubscribeHappened([this](const LevelLoaded&) { calls.push_back("outer"); });
    {
        Kiln::MemorySettingsStore innerSettings;
        // The inner context shares the haptics and the log with the outer one but has its own
        // settings, channels and registry.
        Kiln::Context inner{innerSettings, haptics, log};
        // From here to the closing brace the static channel calls go to the inner context;
        // afterwards the outer one is in place again.
        Kiln::ScopedContext scope{inner};
        EXPECT_TRUE(GlobalEventsMaitenance::RegisteredEventSystems().empty());
        // The outer subscriber must stay silent, since this call looks only at the inner context's
        // channel.
        Channel<LevelLoaded>::Call({1});
        EXPECT_TRUE(calls.empty());
        Channel<LevelLoaded>::SubscribeHappened([this](const LevelLoaded&) { calls.push_back("inner"); });
        Channel<LevelLoaded>::Call({1});
    }
    // Back in the outer context, its subscriber is still there, and the one added inside is not
    // heard.
    Channel<LevelLoaded>::Call({1});
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(GlobalEventsMaitenance::RegisteredEventSystems().size(), 1u);
}

} // namespace
