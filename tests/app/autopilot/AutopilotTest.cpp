// The autopilot plays the shipped city by touches alone, finds its way round what stands in the
// street, and reaches the game only through those touches.
#include "autopilot/Autopilot.h"
#include "FrameHook.h"
#include "Options.h"
#include "autopilot/AutopilotDriver.h"
#include "autopilot/AutopilotMap.h"
#include "autopilot/AutopilotSight.h"
#include "checks/Invariants.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayout.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "input/Input.h"
#include "physics/BoxCollider.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

class AutopilotTest : public Kiln::Testing::EngineFixture {
protected:
    static constexpr int FramesPerSecond = 60;

    AutopilotTest()
    {
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
    }

    // A new player (the tutorial runs first) or a returning one.
    void Open(bool returning = false)
    {
        if (returning)
            settings.SetInt("IsTutorialComplete", 1);
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    // Runs frames until the city is built and the hospital can be listened to.
    void WaitForCity()
    {
        for (int frame = 0; frame < 10 * FramesPerSecond && !sight; ++frame) {
            RunFrames(1);
            sight = AutopilotSight::Look(engine.Scenes());
        }
        ASSERT_TRUE(sight.has_value());
        Hospital* hospital = engine.Scenes().FindObjectOfType<Hospital>();
        ASSERT_NE(hospital, nullptr);
        hospital->OnReceivePatient.Subscribe([this] { ++delivered; });
        MoneyHandler::OnValueAdded().Subscribe([this](int amount) { earned += amount; });
    }

    // Plays `minutes` of game time with the game's invariants checked after every frame; the
    // patients delivered in each minute.
    std::vector<int> PlayMinutes(int minutes)
    {
        std::vector<int> perMinute;
        FrameHook* const hooks[] = { &invariants };
        for (int m = 0; m < minutes; ++m) {
            const int before = delivered;
            for (int frame = 0; frame < 60 * FramesPerSecond; ++frame)
                if (RunHookedFrame(engine, FrameTime, hooks) >= 0) {
                    ADD_FAILURE() << invariants.Breach()->invariant << ": " << invariants.Breach()->objects;
                    return perMinute;
                }
            perMinute.push_back(delivered - before);
        }
        return perMinute;
    }

    std::optional<AutopilotSight> sight;
    Invariants invariants;
    int delivered = 0;
    int earned = 0;
};

class AutopilotPlayTest : public AutopilotTest, public ::testing::WithParamInterface<bool> { };

TEST_P(AutopilotPlayTest, DeliversPatientsAndEarnsMoneyMinuteAfterMinute)
{
    const bool returning = GetParam();
    Open(returning);
    const AutopilotDriver& driver = StartAutopilot(engine);
    WaitForCity();
    const std::vector<int> perMinute = PlayMinutes(4);

    // Never stuck for good: every minute brings patients in.
    for (std::size_t m = 0; m < perMinute.size(); ++m)
        EXPECT_GT(perMinute[m], 0) << "minute " << m + 1 << ", doing: " << driver.Pilot().Doing();
    EXPECT_GE(delivered, 12);
    EXPECT_GE(earned, delivered * 10);
    EXPECT_EQ(settings.GetInt("DataValue MoneyDataKey", -1), MoneyHandler::MoneyData().Value());
    EXPECT_GT(driver.Pilot().Tally().taps, 2);
    // Money is spent as it comes: the cheaper hedged district, and upgrades at the zone.
    EXPECT_EQ(settings.GetInt("Parkside_PurchaseKey", 0), 1);
    int upgrades = 0;
    for (const char* key :
        { "CharacterSpeedLevel", "CharacterCapacityLevel", "AmbulanceSpeedLevel", "AmbulanceCapacityLevel" })
        upgrades += settings.GetInt(key, 0);
    EXPECT_GE(upgrades, 1);
    // A new player has been through the tutorial on the way: its flights waited out, its patient
    // picked up, the ambulance entered once it could be.
    EXPECT_EQ(settings.GetInt("IsTutorialComplete", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(NewAndReturningPlayers, AutopilotPlayTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Returning" : "FirstRun"; });

TEST_F(AutopilotTest, GoesRoundARoadblockItWasNotToldOf)
{
    Open(true);
    const AutopilotDriver& driver = StartAutopilot(engine);
    WaitForCity();
    // A wall across most of the avenue between the districts and the hospital, in no layout:
    // the autopilot meets it only by running into it.
    Kiln::Scene& works = engine.Scenes().CreateScene("road works");
    Kiln::GameObject& block = works.CreateObject("Roadblock");
    block.Transform().SetPosition({ -0.5f, 1.0f, 10.0f });
    block.AddComponent<Kiln::BoxCollider>().SetSize({ 5.0f, 2.0f, 1.0f });

    const std::vector<int> perMinute = PlayMinutes(4);
    EXPECT_GT(driver.Pilot().Tally().stuck, 0);
    EXPECT_GT(perMinute[2] + perMinute[3], 0) << "doing: " << driver.Pilot().Doing();
}

TEST_F(AutopilotTest, ReachesTheGameOnlyThroughTheInputItIsGiven)
{
    // The autopilot holds a const sight of the game and an Input to touch. Given an input the
    // engine never reads, it plays as eagerly as ever and nothing in the game moves.
    Open(true);
    WaitForCity();
    Kiln::Testing::TouchScript touch { engine };
    RunFrames(2 * FramesPerSecond);
    touch.Tap({ 270.0f, 300.0f });
    RunFrames(FramesPerSecond);
    sight = AutopilotSight::Look(engine.Scenes());
    ASSERT_TRUE(sight.has_value());
    ASSERT_FALSE(sight->TapToPlay().has_value());
    const Kiln::Vector2 paramedic = sight->Paramedic(), car = sight->Car();

    Kiln::Input elsewhere;
    Autopilot pilot(elsewhere);
    for (int frame = 0; frame < 30 * FramesPerSecond; ++frame) {
        pilot.Step(*sight, FrameTime);
        RunFrames(1);
    }
    EXPECT_GT(pilot.Tally().touches, 0);
    EXPECT_LT(glm::length(sight->Paramedic() - paramedic), 0.05f);
    EXPECT_LT(glm::length(sight->Car() - car), 0.05f);
    EXPECT_EQ(sight->Stacked(), 0);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);

    // The same autopilot on the engine's own input walks off at once.
    Autopilot attached(engine.Input());
    for (int frame = 0; frame < 2 * FramesPerSecond; ++frame) {
        attached.Step(*sight, FrameTime);
        RunFrames(1);
    }
    EXPECT_GT(glm::length(sight->Paramedic() - paramedic), 1.0f);
}

TEST_F(AutopilotTest, LooksForAWayThatIsNotThereOncePerWatchAndGivesUp)
{
    // The shipped city with the paramedic shut in a pen of four walls: no goal has a way out.
    // A failed search walks every cell the walker could reach, so it must not run every frame,
    // and a goal that cannot be reached is given up rather than looked for for ever.
    std::ifstream shipped(Testing::ShippedCityPath());
    std::stringstream text;
    text << shipped.rdbuf();
    std::string layout = text.str();
    const std::string buildings = "\"buildings\": [";
    const std::size_t at = layout.find(buildings);
    ASSERT_NE(at, std::string::npos);
    // Round the paramedic's start at (-1.5, 3): a pen 3 m inside, walls 0.4 m thick.
    layout.insert(at + buildings.size(),
        R"({ "name": "Pen north", "center": [-1.5, 4.7], "size": [3.8, 2, 0.4] },
    { "name": "Pen south", "center": [-1.5, 1.3], "size": [3.8, 2, 0.4] },
    { "name": "Pen west", "center": [-3.2, 3], "size": [0.4, 2, 3.0] },
    { "name": "Pen east", "center": [0.2, 3], "size": [0.4, 2, 3.0] },
    )");
    const std::filesystem::path file
        = std::filesystem::path(::testing::TempDir()) / ("penned_city_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << layout;
    context.Get<CityLayoutSource>().path = file.string();

    Open(true);
    const AutopilotDriver& driver = StartAutopilot(engine);
    WaitForCity();
    // Read by now: the city is built.
    std::filesystem::remove(file);
    const std::int64_t plansBefore = driver.Pilot().Tally().plans;
    const int seconds = 20;
    RunFrames(seconds * FramesPerSecond);

    const Autopilot::Counts& n = driver.Pilot().Tally();
    // About one search a second per goal it tries (a few goals), far from one a frame.
    EXPECT_LT(n.plans - plansBefore, 4 * seconds) << "doing: " << driver.Pilot().Doing();
    EXPECT_GT(n.plans - plansBefore, 0);
    EXPECT_GE(n.givenUp, 1);
}

// A square ground with one wall across its middle, open at both ends.
CityLayout WalledGround()
{
    CityLayout layout;
    layout.ground.size = { 20.0f, 20.0f };
    LayoutBuilding wall;
    wall.center = { 0.0f, 0.0f, 0.0f };
    wall.size = { 14.0f, 3.0f, 1.0f };
    layout.buildings.push_back(wall);
    layout.roads.push_back({ { 0.0f, 0.0f, -6.0f }, { 20.0f, 3.0f } });
    return layout;
}

TEST(AutopilotMap, FindsAWayRoundAWallThatEveryPointOfFits)
{
    const CityLayout layout = WalledGround();
    AutopilotMap map(layout);
    std::vector<Kiln::Vector2> way;
    const float radius = 0.45f;
    ASSERT_TRUE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, radius, false, {}, way));
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.back(), Kiln::Vector2(0.0f, 5.0f));
    float furthestOut = 0.0f;
    for (std::size_t i = 0; i < way.size(); ++i) {
        EXPECT_TRUE(map.Fits(way[i], radius, {})) << "point " << i;
        furthestOut = std::max(furthestOut, std::abs(way[i].x));
        if (i > 0) {
            EXPECT_TRUE(map.IsClear(way[i - 1], way[i], radius, {})) << "step " << i;
        }
    }
    // Round an end of the wall, not through it.
    EXPECT_GT(furthestOut, 7.0f);
    EXPECT_FALSE(map.IsClear({ 0.0f, -5.0f }, { 0.0f, 5.0f }, radius, {}));
}

// A wall across a wide ground, open only at its far ends: the way round leaves the box that a
// search round its two ends tries first, and is found all the same.
TEST(AutopilotMap, AWayFarOutOfTheDirectLineIsFound)
{
    CityLayout layout;
    layout.ground.size = { 120.0f, 20.0f };
    LayoutBuilding wall;
    wall.size = { 112.0f, 3.0f, 1.0f };
    layout.buildings.push_back(wall);
    AutopilotMap map(layout);
    std::vector<Kiln::Vector2> way;
    ASSERT_TRUE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, 0.45f, false, {}, way));
    float furthestOut = 0.0f;
    for (std::size_t i = 1; i < way.size(); ++i) {
        furthestOut = std::max(furthestOut, std::abs(way[i].x));
        EXPECT_TRUE(map.IsClear(way[i - 1], way[i], 0.45f, {})) << "step " << i;
    }
    EXPECT_GT(furthestOut, 56.0f);
    EXPECT_EQ(way.back(), Kiln::Vector2(0.0f, 5.0f));
}

TEST(AutopilotMap, BlockersCloseWaysAndBodiesTooWideFindNone)
{
    const CityLayout layout = WalledGround();
    AutopilotMap map(layout);
    std::vector<Kiln::Vector2> way;
    // Both ends shut by blockers (one turned, one round): no way.
    const std::array<AutopilotBlocker, 2> shut { AutopilotBlocker { { 8.5f, 0.0f }, { 1.5f, 2.5f }, 90.0f, false },
        AutopilotBlocker { { -8.5f, 0.0f }, { 2.0f, 2.0f }, 0.0f, true } };
    EXPECT_FALSE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, 0.45f, false, shut, way));
    EXPECT_TRUE(way.empty());
    // The 3 m gaps at the wall's ends are too narrow for a body 4 m wide.
    EXPECT_FALSE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, 2.0f, false, {}, way));
    // A goal inside the wall ends at the nearest spot that fits.
    ASSERT_TRUE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 0.0f }, 0.45f, false, {}, way));
    EXPECT_NEAR(way.back().x, 0.0f, 0.5f);
    EXPECT_GT(std::abs(way.back().y), 0.9f);
}

// A point far outside the ground (a zone placed by a huge offset, a body flung off the world) is
// off the map for every question, and a way to or from it is looked for from the nearest edge:
// nothing indexes outside the grid.
TEST(AutopilotMap, PointsFarOutsideTheGroundAreOffTheMap)
{
    const CityLayout layout = WalledGround();
    AutopilotMap map(layout);
    constexpr float Far = 9.2e18f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Kiln::Vector2 inside { 0.0f, -5.0f };
    std::vector<Kiln::Vector2> way;
    for (const Kiln::Vector2 p : { Kiln::Vector2 { Far, 0.0f }, Kiln::Vector2 { 0.0f, Far },
             Kiln::Vector2 { -Far, Far }, Kiln::Vector2 { 3e9f, -3e9f }, Kiln::Vector2 { inf, 0.0f },
             Kiln::Vector2 { 0.0f, -inf }, Kiln::Vector2 { nan, 0.0f } }) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(map.Clearance(p), 0.0f);
        EXPECT_FALSE(map.Fits(p, 0.45f, {}));
        EXPECT_FALSE(map.IsOnRoad(p));
        EXPECT_FALSE(map.IsClear(inside, p, 0.45f, {}));
        const Kiln::Vector2 near = map.NearestFit(p, 0.45f, {});
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            EXPECT_TRUE(near == p || map.Fits(near, 0.45f, {}));
        }
        map.FindPath(inside, p, 0.45f, false, {}, way);
        for (const Kiln::Vector2& step : way)
            EXPECT_TRUE(std::isfinite(step.x) && std::isfinite(step.y));
        map.FindPath(p, inside, 0.45f, true, {}, way);
    }
}

// The map keeps its answers between questions: one map asked in turn about blockers that come
// and go, turn and move by a little, and about bodies that grow, answers each as a map made
// afresh would.
TEST(AutopilotMap, KeptAnswersFollowBlockersThatMoveAndBodiesThatGrow)
{
    const CityLayout layout = WalledGround();
    AutopilotMap kept(layout);
    // Along a row of cell centres, 2.25 m short of the hospital and 4.25 m from the ground's edge.
    const Kiln::Vector2 a { -8.75f, -5.75f }, b { 8.75f, -5.75f };
    const auto bar = [](float z, float turn) { return AutopilotBlocker { { 0.0f, z }, { 3.0f, 0.2f }, turn, false }; };
    struct Ask {
        std::vector<AutopilotBlocker> blockers;
        float radius;
        bool clear;
    };
    const std::array<Ask, 9> asks { {
        { {}, 0.45f, true },
        { { AutopilotBlocker { { 0.0f, -5.75f }, { 1.0f, 1.0f }, 0.0f, false } }, 0.45f, false },
        { {}, 0.45f, true },
        // A bar beside the line, then the same bar turned across it.
        { { bar(-4.5f, 0.0f) }, 0.45f, true },
        { { bar(-4.5f, 90.0f) }, 0.45f, false },
        // Its edge 0.5 m from the line, then 0.4 m.
        { { bar(-5.05f, 0.0f) }, 0.45f, true },
        { { bar(-5.15f, 0.0f) }, 0.45f, false },
        // Nothing in the way, but a body wider than the room to the hospital; then a narrow one.
        { {}, 3.5f, false },
        { {}, 0.45f, true },
    } };
    // One buffer, changed in place between questions, as the autopilot's own is.
    std::vector<AutopilotBlocker> blockers;
    blockers.reserve(2);
    for (std::size_t i = 0; i < asks.size(); ++i) {
        blockers.assign(asks[i].blockers.begin(), asks[i].blockers.end());
        AutopilotMap fresh(layout);
        EXPECT_EQ(fresh.IsClear(a, b, asks[i].radius, blockers), asks[i].clear) << "ask " << i;
        EXPECT_EQ(kept.IsClear(a, b, asks[i].radius, blockers), asks[i].clear) << "ask " << i;
        std::vector<Kiln::Vector2> keptWay, freshWay;
        EXPECT_EQ(kept.FindPath(a, b, asks[i].radius, false, blockers, keptWay),
            fresh.FindPath(a, b, asks[i].radius, false, blockers, freshWay))
            << "ask " << i;
        EXPECT_EQ(keptWay, freshWay) << "ask " << i;
    }
}

// A search sorts many blockers by where they stand; each still counts where it reaches, a long
// one past the ground's edge as well, and the way found is one a map asked point by point (with
// no search made, so no sorting) finds clear.
TEST(AutopilotMap, ManyBlockersEachCountWhereTheyReach)
{
    const CityLayout layout = WalledGround();
    std::vector<AutopilotBlocker> blockers;
    // Discs along the ground's south and north edges, out of every way's road.
    for (int i = 0; i < 12; ++i) {
        const float x = -9.0f + 1.5f * static_cast<float>(i);
        blockers.push_back({ { x, -9.6f }, { 0.2f, 0.2f }, 0.0f, true });
        blockers.push_back({ { x, 9.6f }, { 0.2f, 0.2f }, 0.0f, true });
    }
    // A bar turned across the wall's east end, reaching well past the ground's edge.
    blockers.push_back({ { 12.0f, 0.0f }, { 5.0f, 1.0f }, 0.0f, false });
    AutopilotMap map(layout);
    std::vector<Kiln::Vector2> way;
    ASSERT_TRUE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, 0.45f, false, blockers, way));
    AutopilotMap asked(layout);
    float east = 0.0f, west = 0.0f;
    for (std::size_t i = 0; i < way.size(); ++i) {
        EXPECT_TRUE(asked.Fits(way[i], 0.45f, blockers)) << "point " << i;
        east = std::max(east, way[i].x);
        west = std::min(west, way[i].x);
    }
    // West round the wall: the east end is shut.
    EXPECT_LT(west, -7.0f);
    EXPECT_LT(east, 1.0f);
    // The west end shut as well, last in the list: no way.
    blockers.push_back({ { -8.5f, 0.0f }, { 1.5f, 1.5f }, 0.0f, false });
    EXPECT_FALSE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, 0.45f, false, blockers, way));
    // And open again when the bar goes: east, round the end it shut.
    blockers.erase(blockers.end() - 2);
    ASSERT_TRUE(map.FindPath({ 0.0f, -5.0f }, { 0.0f, 5.0f }, 0.45f, false, blockers, way));
    east = 0.0f;
    for (const Kiln::Vector2& p : way)
        east = std::max(east, p.x);
    EXPECT_GT(east, 7.0f);
}

TEST(AutopilotMap, TurnedBoxesAndDiscsMeasureFromTheirEdges)
{
    struct Case {
        AutopilotBlocker blocker;
        Kiln::Vector2 point;
        float distance;
    };
    const std::array<Case, 5> cases { {
        { { { 0.0f, 0.0f }, { 2.0f, 1.0f }, 0.0f, false }, { 3.0f, 0.0f }, 1.0f },
        { { { 0.0f, 0.0f }, { 2.0f, 1.0f }, 90.0f, false }, { 3.0f, 0.0f }, 2.0f },
        { { { 0.0f, 0.0f }, { 2.0f, 1.0f }, 0.0f, false }, { 0.0f, 0.0f }, -1.0f },
        { { { 1.0f, 1.0f }, { 0.5f, 0.5f }, 0.0f, true }, { 1.0f, 3.0f }, 1.5f },
        { { { 0.0f, 0.0f }, { 1.0f, 1.0f }, 0.0f, false }, { 2.0f, 2.0f }, 1.41421356f },
    } };
    for (const Case& c : cases)
        EXPECT_NEAR(c.blocker.Distance(c.point), c.distance, 1e-4f)
            << "at (" << c.point.x << ", " << c.point.y << "), turn " << c.blocker.turn;
}

TEST(Options, AutoplayIsAFlagForTheGame)
{
    const auto parse
        = [](std::vector<std::string_view> args) { return ParseOptions(std::span<const std::string_view>(args)); };
    const ParseResult plain = parse({});
    EXPECT_FALSE(plain.options.autoplay);
    const ParseResult headless = parse({ "--autoplay", "--headless", "--frames", "600", "--seed", "1" });
    ASSERT_TRUE(headless.Ok()) << headless.error;
    EXPECT_TRUE(headless.options.autoplay);
    EXPECT_TRUE(headless.options.headless);
    EXPECT_EQ(parse({ "--autoplay=yes" }).error, "--autoplay takes no value");
    EXPECT_FALSE(parse({ "--autoplay", "--demo" }).Ok());
    EXPECT_NE(HelpText().find("--autoplay"), std::string::npos);
}

} // namespace
} // namespace Orv::Wardhopper::App
