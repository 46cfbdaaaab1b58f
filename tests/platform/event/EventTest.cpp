// Event semantics: order, identity, and changes made during a raise.
#include "event/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kiln {
namespace {

// The tests subscribe handlers to a local Event, raise it and compare a log of what ran with the
// expected order. Listener writes its name and the raised value into a log shared by pointer, so a
// single vector shows how calls to several objects interleave: "a1" is listener a called with 1.
// Lambdas are used where a handler must change the event that is calling it. Across the tests, a
// raise works on the subscribers as they stood when it began.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Event, RaisesInSubscriptionOrderAndTwiceSubscribedRunsTwice)
{
    std::vector<std::string> log;
    Listener a { &log, "a" }, b { &log, "b" };
    Event<int> e;
    e.Raise(0); // nobody listening: nothing happens
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string> { "a1", "b1", "a1" }));
    EXPECT_EQ(e.SubscriberCount(), 3u);
}

TEST(Event, UnsubscribeRemovesTheLastOccurrenceAndIgnoresAbsentHandlers)
{
    std::vector<std::string> log;
    Listener a { &log, "a" }, b { &log, "b" };
    Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    // From a, b, a the last a goes, leaving a1, b1; removing the first instead would log b1, a1.
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string> { "a1", "b1" }));

    Listener stranger { &log, "s" };
    e.Unsubscribe(&stranger, &Listener::OnValue); // harmless
    e.Unsubscribe(HandlerId {}); // harmless
    EXPECT_EQ(e.SubscriberCount(), 2u);

    int calls = 0;
    // A lambda has no object and method to name it by, so the returned id is what removes it. The
    // second Unsubscribe finds nothing and must not take one of the two listeners instead.
    HandlerId id = e.Subscribe([&](int) { ++calls; });
    e.Unsubscribe(id);
    e.Unsubscribe(id);
    e.Raise(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.SubscriberCount(), 2u);
}

TEST(Event, ChangesDuringARaiseApplyToTheNextRaise)
{
    Event<> e;
    std::vector<std::string> log;
    // Both ids are declared ahead of the lambdas, which capture them by reference; second gets its
    // value after the first handler is subscribed but before the raise that reads it.
    HandlerId second;
    HandlerId lateId;
    e.Subscribe([&] {
        log.push_back("first");
        e.Unsubscribe(second); // still called in this raise
        if (!lateId)
            lateId = e.Subscribe([&] { log.push_back("late"); }); // not called in this raise
    });
    second = e.Subscribe([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string> { "first", "second" }));
    log.clear();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string> { "first", "late" }));
}

TEST(Event, NestedRaisesSeeTheirOwnSnapshot)
{
    Event<int> e;
    std::vector<int> seen;
    bool added = false;
    e.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            if (!added) {
                added = true;
                // The offset of 100 tells the handlers apart: a 100 in the list would mean the
                // outer raise had picked up the handler added during it.
                e.Subscribe([&](int d) { seen.push_back(100 + d); });
            }
            e.Raise(1);
        }
    });
    e.Raise(0);
    // The inner raise began after the subscription, so it includes the new handler.
    EXPECT_EQ(seen, (std::vector<int> { 0, 1, 101 }));
}

TEST(Event, HandlerThatUnsubscribesItselfIsSafe)
{
    Event<> e;
    int calls = 0;
    HandlerId self;
    // The id is assigned once Subscribe returns, and the handler reads it by reference at the
    // raise, when it is valid.
    self = e.Subscribe([&] {
        ++calls;
        e.Unsubscribe(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, SlotsFreedByUnsubscribingAreReusedWithoutLosingOrderOrSnapshots)
{
    std::vector<std::string> log;
    Listener a { &log, "a" }, b { &log, "b" }, c { &log, "c" }, d { &log, "d" };
    Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&c, &Listener::OnValue);
    e.Unsubscribe(&b, &Listener::OnValue);
    e.Unsubscribe(&c, &Listener::OnValue);

    // d takes a spare slot while a raise is under way: not called by that raise, by the next one.
    const HandlerId late = e.Subscribe([&](int v) {
        if (v == 1)
            e.Subscribe(&d, &Listener::OnValue);
    });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string> { "a1" }));
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string> { "a2", "d2" }));
    // The three are a, the lambda and d; d joined once because the lambda subscribes it for the
    // value 1 alone.
    EXPECT_EQ(e.SubscriberCount(), 3u);

    // Unsubscribing a reused slot by identity still finds the right one.
    e.Unsubscribe(late);
    e.Unsubscribe(&a, &Listener::OnValue);
    log.clear();
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string> { "d3" }));
}

} // namespace
} // namespace Kiln
