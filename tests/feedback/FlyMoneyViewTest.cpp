// FlyMoneyView: how a gain is split into coins, the burst that counts the figure up coin by coin
// with its pops and haptic taps, payments taken off at once, overlapping bursts, the window it may
// follow, and a non-positive money-per-coin taken as 1.
#include "feedback/FlyMoneyView.h"

#include "city/screens/MoneyCounterBuilder.h"
#include "economy/MoneyHandler.h"
#include "log/Log.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/CanvasGroupBased.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/TextLabel.h"

#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

// The table pins exact splits, then a sweep checks the rules that hold for any split: 1 to 15
// coins, a last share no smaller than the others, and shares that add up to the whole gain.
TEST(FlyMoneyViewShares, AddUpToTheAmountWithTheRemainderOnTheLastCoin)
{
    struct Case {
        int value, perCoin, maxCoins;
        FlyMoneyView::Shares expected;
    };
    // The count is the gain divided by perCoin, rounded up and capped at maxCoins. 25 at 10 a coin
    // gives 3 coins: 25 / 3 is 8, and the last takes 25 - 2 * 8 = 9. 1000 would need 100 coins, so
    // it is capped at 15: 66 each, and 1000 - 14 * 66 = 76 for the last. The largest int shows
    // that the rounding up must not overflow.
    const Case cases[] = {
        { 25, 10, 15, { 3, 8, 9 } },
        { 1000, 10, 15, { 15, 66, 76 } },
        { 5, 10, 15, { 1, 5, 5 } },
        { 10, 10, 15, { 1, 10, 10 } },
        { 11, 10, 15, { 2, 5, 6 } },
        { 0, 10, 15, { 0, 0, 0 } },
        { 2147483647, 10, 15, { 15, 143165576, 143165583 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const FlyMoneyView::Shares s = FlyMoneyView::SplitIntoCoins(c.value, c.perCoin, c.maxCoins);
        EXPECT_EQ(s.coinCount, c.expected.coinCount);
        EXPECT_EQ(s.defaultIncreaseValue, c.expected.defaultIncreaseValue);
        EXPECT_EQ(s.lastIncreaseValue, c.expected.lastIncreaseValue);
    }
    // With perCoin 1 the cap applies from 16 up, while with 100 the small values go out as a
    // single coin, so the sweep covers both ends.
    for (int value = 1; value < 3000; value += 7)
        for (int perCoin : { 1, 3, 10, 100 }) {
            const FlyMoneyView::Shares s = FlyMoneyView::SplitIntoCoins(value, perCoin, 15);
            ASSERT_GE(s.coinCount, 1);
            ASSERT_LE(s.coinCount, 15);
            ASSERT_GE(s.lastIncreaseValue, s.defaultIncreaseValue);
            ASSERT_EQ(s.defaultIncreaseValue * (s.coinCount - 1) + s.lastIncreaseValue, value) << value;
        }
}

class FlyMoneyViewTest : public Kiln::Testing::EngineFixture {
protected:
    // Anything the counter reads as it starts, such as a saved balance, must be set before this
    // call. A second call points the members at a new counter but leaves the earlier one in the
    // scene.
    void Build(MoneyCounterTuning tuning = {})
    {
        scene->Build([&] {
            canvas = &Make("Canvas").AddComponent<Kiln::Canvas>();
            parts = BuildMoneyCounter(*canvas, tuning);
        });
        view = parts.view;
        RunFrames(1);
        // Every change of the figure, in order.
        view->Object().AddComponent<FigureWatch>().Watch(parts.figure, &figures);
    }

    // Records the figure each time it changes, after every frame's tweens.
    class FigureWatch : public Kiln::Component {
    public:
        // The starting text goes in first, so LateUpdate always has a last entry to compare with.
        // Both pointers are borrowed.
        void Watch(Kiln::TextLabel* label, std::vector<std::string>* out)
        {
            _label = label;
            _out = out;
            _out->push_back(label->Text());
        }
        void LateUpdate() override
        {
            // Compares once a frame, so coins landing in the same frame leave a single entry.
            // Tests that count entries therefore run 1 ms frames.
            if (_out && _out->back() != _label->Text())
                _out->push_back(_label->Text());
        }

    private:
        Kiln::TextLabel* _label = nullptr;
        std::vector<std::string>* _out = nullptr;
    };

    // A coin in flight is an active child of the spawn point; coins back on the stack are switched
    // off and left out.
    std::vector<Kiln::GameObject*> FlyingCoins() const
    {
        std::vector<Kiln::GameObject*> flying;
        for (Kiln::GameObject* coin : parts.coinSpawn->Children())
            if (coin->ActiveSelf())
                flying.push_back(coin);
        return flying;
    }
    const std::string& Figure() const { return parts.figure->Text(); }
    // A burst is over within the longest delay and flight, and the last coin's shrink.
    static constexpr float BurstTime = FlyMoneyView::MaxFlyDelay + FlyMoneyView::FlyTime + 0.05f;

    Kiln::Canvas* canvas = nullptr;
    MoneyCounterParts parts;
    FlyMoneyView* view = nullptr;
    std::vector<std::string> figures;
};

TEST_F(FlyMoneyViewTest, AGainFliesInAsCoinsThatCountTheFigureUp)
{
    Build();
    EXPECT_EQ(view->MadeCoins(), 15u);
    EXPECT_EQ(view->IdleCoins(), 15u);
    MoneyHandler::AddMoney(25);
    EXPECT_EQ(Figure(), "0") << "the figure waits for the coins";
    EXPECT_EQ(FlyingCoins().size(), 3u);
    EXPECT_EQ(view->IdleCoins(), 12u);
    // No frame has run since the gain, so the scale is still exactly zero.
    for (Kiln::GameObject* coin : FlyingCoins())
        EXPECT_EQ(coin->Transform().LocalScale().x, 0.0f) << "coins take off unseen and grow";

    // Fine frames, so no two landings share one.
    RunSeconds(BurstTime, 0.001f);
    EXPECT_EQ(Figure(), "25");
    // Two coins add 8 each and the last index adds 9, in whatever order they land.
    ASSERT_EQ(figures.size(), 4u);
    // Four entries are the start and three landings. With the 9 landing first the figure reads 9,
    // 17, 25; landing second, 8, 17, 25; landing last, 8, 16, 25.
    EXPECT_EQ(figures.front(), "0");
    EXPECT_EQ(figures.back(), "25");
    EXPECT_TRUE(figures[1] == "8" || figures[1] == "9");
    EXPECT_TRUE(figures[2] == "16" || figures[2] == "17");
    EXPECT_TRUE(FlyingCoins().empty()) << "the last coin goes back when it lands, unseen shrinking";
    EXPECT_EQ(view->IdleCoins(), 15u);
    EXPECT_EQ(view->MadeCoins(), 15u);
    // One light tap per landing coin.
    EXPECT_EQ(haptics.Played().size(), 3u);
    for (Kiln::HapticPreset preset : haptics.Played())
        EXPECT_EQ(preset, Kiln::HapticPreset::LightImpact);
}

TEST_F(FlyMoneyViewTest, CoinsFlyFromAroundTheSpawnPointToTheCounterAndPopIt)
{
    Build();
    const Kiln::Vector3 spawn = parts.coinSpawn->Transform().Position();
    // A gain large enough to reach the cap, so 15 start positions are checked at once, before any
    // coin has moved.
    MoneyHandler::AddMoney(1000);
    ASSERT_EQ(FlyingCoins().size(), 15u);
    for (Kiln::GameObject* coin : FlyingCoins()) {
        const Kiln::Vector3 at = coin->Transform().Position();
        EXPECT_LE(std::abs(at.x - spawn.x), 100.0f + 1e-3f);
        EXPECT_LE(std::abs(at.y - spawn.y), 100.0f + 1e-3f);
    }
    bool popped = false;
    // The pop is brief, so the scale is sampled after each frame; a single look at the end could
    // find it back at 1.
    for (int i = 0; i < 70; ++i) {
        RunFrames(1);
        popped = popped || parts.coin->Transform().LocalScale().x > 1.05f;
    }
    EXPECT_TRUE(popped);
    EXPECT_EQ(Figure(), "1000");
    RunSeconds(0.5f);
    EXPECT_NEAR(parts.coin->Transform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(FlyMoneyViewTest, ACoinBackOnTheStackIsNotSwitchedOffByItsLastShrink)
{
    Build();
    MoneyHandler::AddMoney(10);
    // Stops in the very frame of the landing, so the next gain arrives while the landed coin's
    // shrink would still be running.
    while (Figure() != "10")
        RunFrames(1);
    ASSERT_TRUE(FlyingCoins().empty());
    // The same coin, top of the stack, flies again at once; its earlier landing's shrink would
    // have ended 0.2 s later and switched it off mid-flight.
    MoneyHandler::AddMoney(10);
    ASSERT_EQ(FlyingCoins().size(), 1u);
    RunSeconds(FlyMoneyView::ShrinkTime + 0.05f);
    EXPECT_EQ(FlyingCoins().size(), 1u);
    RunSeconds(BurstTime);
    EXPECT_EQ(Figure(), "20");
}

// The figure runs apart from the balance: it takes a payment at once but a gain only as coins
// land. 40 flies as four coins of 10, none landed after 0.05 s, so the figure goes 0 - 30 = -30
// and then climbs by tens to the true balance of 10. Equal shares make the landing order
// irrelevant.
TEST_F(FlyMoneyViewTest, APaymentDuringABurstIsTakenOffAtOnce)
{
    Build();
    MoneyHandler::AddMoney(40);
    RunSeconds(0.05f);
    MoneyHandler::SubtractMoney(30);
    EXPECT_EQ(Figure(), "-30");
    RunSeconds(BurstTime, 0.001f);
    EXPECT_EQ(Figure(), "10");
    EXPECT_EQ(figures, (std::vector<std::string> { "0", "-30", "-20", "-10", "0", "10" }));
}

TEST_F(FlyMoneyViewTest, OverlappingBurstsFlySideBySideAndMakeCoinsOnlyWhenTheStackRunsDry)
{
    Build();
    MoneyHandler::AddMoney(1000);
    // The first burst has emptied the stack of 15, so this one has to make 15 more.
    MoneyHandler::AddMoney(1000);
    EXPECT_EQ(FlyingCoins().size(), 30u);
    EXPECT_EQ(view->MadeCoins(), 30u);
    RunSeconds(BurstTime);
    EXPECT_EQ(Figure(), "2000");
    EXPECT_EQ(view->IdleCoins(), 30u);
    // Later bursts reuse them.
    MoneyHandler::AddMoney(1000);
    MoneyHandler::AddMoney(1000);
    RunSeconds(BurstTime);
    EXPECT_EQ(Figure(), "4000");
    EXPECT_EQ(view->MadeCoins(), 30u);
}

TEST_F(FlyMoneyViewTest, NothingFliesForNothingAndTheFigureStartsAtTheBalance)
{
    // Stored before Build, because the counter takes its opening figure from the saved balance.
    settings.SetInt("DataValue MoneyDataKey", 77);
    Build();
    EXPECT_EQ(Figure(), "77");
    MoneyHandler::AddMoney(0);
    EXPECT_TRUE(FlyingCoins().empty());
    RunSeconds(BurstTime);
    EXPECT_EQ(Figure(), "77");
}

TEST_F(FlyMoneyViewTest, ANonPositiveMoneyPerCoinIsTakenAsOneWithOneWarning)
{
    for (int perCoin : { 0, -5 }) {
        SCOPED_TRACE(perCoin);
        MoneyCounterTuning tuning;
        tuning.minAddedMoneyValuePerCoin = perCoin;
        Build(tuning);
        MoneyHandler::AddMoney(7);
        EXPECT_EQ(FlyingCoins().size(), 7u);
        MoneyHandler::AddMoney(100);
        // The 7 coins of the first gain are still up, and 100 at one a coin is capped at 15: 7 +
        // 15 = 22.
        EXPECT_EQ(FlyingCoins().size(), 22u) << "still at most maxSpawnCoinCount a burst";
        RunSeconds(BurstTime);
        // Compared with the balance and not a fixed 107, since the second pass starts from what
        // the first one earned.
        EXPECT_EQ(Figure(), std::to_string(MoneyHandler::MoneyData().Value()));
        int warnings = 0;
        for (const auto& line : log.Lines())
            warnings += line.text.find("minAddedMoneyValuePerCoin") != std::string::npos ? 1 : 0;
        // Two gains were split, yet the warning came once. The log is then cleared so the next
        // pass counts only its own.
        EXPECT_EQ(warnings, 1);
        log.Clear();
        // Switches this pass's counter off so it does not answer the next pass's gains as well.
        parts.root->SetActive(false);
    }
}

TEST_F(FlyMoneyViewTest, WithAWindowItShowsWhenTheWindowIsFirstShownOrHidden)
{
    Harrowmint::CanvasGroupBased* window = nullptr;
    scene->Build([&] {
        Kiln::GameObject& windowObject = Make("Window");
        Kiln::CanvasGroup& group = windowObject.AddComponent<Kiln::CanvasGroup>();
        window = &windowObject.AddComponent<Harrowmint::CanvasGroupBased>();
        window->SetCanvasGroup(&group);
    });
    MoneyCounterTuning tuning;
    tuning.window = window;
    Build(tuning);
    // Given a window, the counter stays hidden after Build until the window is first shown or
    // hidden.
    EXPECT_FALSE(parts.root->ActiveSelf());
    window->Enable(true, 0.0f, 0.1f);
    RunSeconds(0.2f);
    EXPECT_TRUE(parts.root->ActiveSelf());
    MoneyHandler::AddMoney(10);
    RunSeconds(BurstTime);
    EXPECT_EQ(Figure(), "10");
}

TEST_F(FlyMoneyViewTest, DisabledItFollowsNothingAndReadsTheBalanceWhenEnabledAgain)
{
    Build();
    view->SetEnabled(false);
    MoneyHandler::AddMoney(50);
    EXPECT_TRUE(FlyingCoins().empty());
    EXPECT_EQ(Figure(), "0");
    view->SetEnabled(true);
    // No frame has run since enabling: the missed 50 appears at once, without coins.
    EXPECT_EQ(Figure(), "50");
}

} // namespace
} // namespace Orv::Wardhopper
