/*
 * Tests MoneyHandler's static interface: adding, paying, its events and the moment the balance
 * reaches stored settings. Balance and subscriptions belong to the current Context, so a test that
 * opens a new one starts with fresh money and has to subscribe again. Record logs each event
 * together with the stored balance at that instant, which lets one list prove that listeners run
 * before the write. The purchase test swaps in a store that counts write calls, to show that the
 * price and the goods go out together.
 */
#include "economy/MoneyHandler.h"

#include "economy/KillableSettingsStore.h"
#include "support/EngineFixture.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

constexpr const char* MoneyKey = "DataValue MoneyDataKey";

class MoneyHandlerTest : public Kiln::Testing::EngineFixture {
protected:
    // Records every money event, each with what stored settings held at that moment, so the
    // order "amount, balance, write" shows in one list.
    void Record()
    {
        // The handlers attach to whichever context is current, so Record has to run after a
        // ScopedContext is opened.
        MoneyHandler::OnValueAdded().Subscribe([this](int v) { Note("added", v); });
        MoneyHandler::OnValueSubtracted().Subscribe([this](int v) { Note("subtracted", v); });
        MoneyHandler::OnValueChanged().Subscribe([this](int v) { Note("changed", v); });
        // This event carries no amount; the 0 in its entry is only a filler.
        MoneyHandler::OnNotEnoughMoney().Subscribe([this] { Note("not enough", 0); });
    }
    void Note(const char* what, int v)
    {
        // Asks the current context rather than the fixture's settings, because some tests put
        // another store in place. "none" marks a missing key, which a plain read would show as 0.
        const Kiln::ISettingsStore& store = Kiln::Context::Current().Settings();
        events.push_back(std::string(what) + " " + std::to_string(v)
            + " stored=" + (store.HasKey(MoneyKey) ? std::to_string(store.GetInt(MoneyKey)) : "none"));
    }
    std::vector<std::string> events;
};

TEST_F(MoneyHandlerTest, FirstReadOfFreshInstallIsZeroAndWritesNothing)
{
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
    EXPECT_FALSE(settings.HasKey(MoneyKey));
}

TEST_F(MoneyHandlerTest, AddMoneyRaisesAmountThenBalanceThenWrites)
{
    Record();
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(events, (std::vector<std::string> { "added 5 stored=none", "changed 5 stored=none" }));
    EXPECT_EQ(settings.GetInt(MoneyKey, -1), 5);

    events.clear();
    // Adding zero is not skipped: both events still fire, and they see the 5 written by the call
    // before.
    MoneyHandler::AddMoney(0);
    EXPECT_EQ(events, (std::vector<std::string> { "added 0 stored=5", "changed 5 stored=5" }));
    EXPECT_EQ(settings.GetInt(MoneyKey, -1), 5);
}

TEST_F(MoneyHandlerTest, BalanceIsLoadedFromStoredSettingsOnFirstUse)
{
    settings.SetInt(MoneyKey, 120);
    // Nothing has read the balance yet, so AddMoney must load the 120 itself; otherwise 30 would
    // overwrite it.
    MoneyHandler::AddMoney(30);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 150);
    EXPECT_EQ(settings.GetInt(MoneyKey), 150);
}

TEST_F(MoneyHandlerTest, SubtractMoneyPaysOnlyWhatTheBalanceCovers)
{
    struct Case {
        int balance;
        int price;
        int balanceAfter;
        std::vector<std::string> events;
    };
    // A price equal to the balance is paid, one coin more is refused with no change, and a price
    // of 0 counts as a purchase even at balance 0. The stored amount in each entry is still the
    // old one.
    const std::vector<Case> cases = {
        { 40, 40, 0, { "subtracted 40 stored=40", "changed 0 stored=40" } },
        { 40, 15, 25, { "subtracted 15 stored=40", "changed 25 stored=40" } },
        { 40, 41, 40, { "not enough 0 stored=40" } },
        { 0, 0, 0, { "subtracted 0 stored=0", "changed 0 stored=0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance) + ", price " + std::to_string(c.price));
        // A fresh store and money state per case.
        Kiln::MemorySettingsStore store;
        store.SetInt(MoneyKey, c.balance);
        Kiln::Context fresh { store, haptics, log };
        Kiln::ScopedContext scope { fresh };
        // The list is shared by all cases, while the subscriptions are made anew for each case's
        // context.
        events.clear();
        Record();
        MoneyHandler::SubtractMoney(c.price);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), c.balanceAfter);
        EXPECT_EQ(store.GetInt(MoneyKey), c.balanceAfter);
    }
}

TEST_F(MoneyHandlerTest, NegativeAmountsThrowTheirMessagesAndChangeNothing)
{
    settings.SetInt(MoneyKey, 10);
    Record();
    // Caught by hand because the message is checked as well as the type.
    try {
        MoneyHandler::AddMoney(-1);
        ADD_FAILURE() << "AddMoney(-1) did not throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ArgumentOutOfRange_BadAddedValue");
    }
    try {
        MoneyHandler::SubtractMoney(-1);
        ADD_FAILURE() << "SubtractMoney(-1) did not throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ArgumentOutOfRange_BadSubtractedValue");
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 10);
    EXPECT_EQ(settings.GetInt(MoneyKey), 10);
}

TEST_F(MoneyHandlerTest, SumBeyondThe32BitRangeStopsAtTheTopInsteadOfWrapping)
{
    constexpr int top = std::numeric_limits<int>::max();
    settings.SetInt(MoneyKey, top - 10);
    Record();
    // Only 10 of the 100 fit below the top, so 10 is what gets credited and announced.
    MoneyHandler::AddMoney(100);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), top);
    EXPECT_EQ(settings.GetInt(MoneyKey), top);
    // Listeners hear what was actually credited, so a counter that adds it up stays right.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "added 10 stored=" + std::to_string(top - 10));

    MoneyHandler::AddMoney(top);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), top);
    // Index 2 because the first addition left two entries. At the top nothing can be credited, yet
    // the event still fires, with 0.
    EXPECT_EQ(events[2], "added 0 stored=" + std::to_string(top));
    // Paying still works from the saturated balance.
    MoneyHandler::SubtractMoney(top);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
}

TEST_F(MoneyHandlerTest, EachContextHasItsOwnStore)
{
    MoneyHandler::AddMoney(7);
    MoneyHandler::OnValueAdded().Subscribe([](int) {});
    {
        Kiln::MemorySettingsStore other;
        Kiln::Context fresh { other, haptics, log };
        Kiln::ScopedContext scope { fresh };
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
        // The subscriber added above belongs to the outer context, so this one has none.
        EXPECT_EQ(MoneyHandler::OnValueAdded().SubscriberCount(), 0u);
    }
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 7);
}

// A purchase hands the new balance and what it bought to the store as one write, after the
// events; a refused one writes nothing of what it would have bought.
TEST_F(MoneyHandlerTest, APurchaseStoresWhatItBoughtInTheSameWriteAsTheBalance)
{
    settings.SetInt(MoneyKey, 30);
    // With room for 1000 writes this store does not die during the test; it serves to count write
    // calls.
    Testing::KillableSettingsStore counted(settings, 1000);
    context.SetSettings(counted);
    Record();
    Kiln::SettingsBatch bought;
    bought.SetInt("CharacterSpeedLevel", 1);

    EXPECT_TRUE(MoneyHandler::SubtractMoney(30, bought));
    // One call carries both keys, so a process killed around it cannot leave the price taken
    // without the level, or the reverse.
    EXPECT_EQ(counted.WriteCalls(), 1);
    EXPECT_EQ(settings.GetInt(MoneyKey), 0);
    EXPECT_EQ(settings.GetInt("CharacterSpeedLevel"), 1);
    // Both events still see 30 in the store: the joint write comes after the listeners.
    EXPECT_EQ(events, (std::vector<std::string> { "subtracted 30 stored=30", "changed 0 stored=30" }));

    events.clear();
    bought.SetInt("CharacterSpeedLevel", 2);
    // The balance is 0, so a price of 1 is refused and the batch with level 2 is not written.
    EXPECT_FALSE(MoneyHandler::SubtractMoney(1, bought));
    EXPECT_EQ(counted.WriteCalls(), 1);
    EXPECT_EQ(settings.GetInt("CharacterSpeedLevel"), 1);
    EXPECT_EQ(events, (std::vector<std::string> { "not enough 0 stored=0" }));
    EXPECT_THROW(MoneyHandler::SubtractMoney(-1, bought), std::out_of_range);
    // The counting store is local to this test, so the context must let go of it before it is
    // destroyed.
    context.SetSettings(settings);
}

} // namespace
} // namespace Orv::Wardhopper
