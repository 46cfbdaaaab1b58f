// The world's step and dispatch: which pairs report at all, who hears an event, handlers that
// switch things off, and static colliders moved by code, through real Bullet steps.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class PhysicsWorldTest : public PhysicsFixture { };

TEST_F(PhysicsWorldTest, StaticCollidersNeverReportEachOther)
{
    GameObject& a = StaticBox("a", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& b = StaticBox("b", { 0.5f, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& c = StaticBox("c", { 0, 0.5f, 0 }, { 2, 2, 2 }, false);

    RunFrames(10);
    // Moving one static collider into another changes nothing either.
    b.Transform().SetPosition({ 0, 0, 0 });
    RunFrames(10);

    for (GameObject* o : { &a, &b, &c })
        EXPECT_TRUE(TriggersOf(*o).entries.empty()) << o->Name();
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, ABodyNeverReportsItsOwnColliders)
{
    GameObject& walker = Ball("walker", { 0, 0, 0 });
    // A trigger child overlapping the body's own sphere, and a second trigger on the same body.
    GameObject& reach = Make("reach", &walker);
    auto& reachBox = reach.AddComponent<BoxCollider>();
    reachBox.SetSize({ 2, 2, 2 });
    reachBox.SetIsTrigger(true);
    reach.AddComponent<TriggerLog>();
    auto& aura = walker.AddComponent<SphereCollider>();
    aura.SetRadius(1.5f);
    aura.SetIsTrigger(true);
    BodyOf(walker).SetVelocity({ 0.5f, 0, 0 });

    RunFrames(30);

    EXPECT_TRUE(TriggersOf(walker).entries.empty());
    EXPECT_TRUE(TriggersOf(reach).entries.empty());
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, ComponentOnTheBodysOwnObjectHearsEachEventOnce)
{
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& ball = Ball("ball", { 0, 0, 0 }); // collider and body on the same object
    RunFrames(3);
    EXPECT_EQ(TriggersOf(ball).Enters(), 1);
    EXPECT_EQ(TriggersOf(zone).Enters(), 1);
}

TEST_F(PhysicsWorldTest, HandlerSwitchingItsZoneOffDropsTheZonesRemainingEvents)
{
    struct Case {
        const char* name;
        std::function<void(GameObject& zone, bool on)> flip;
    };
    const Case cases[] = {
        { "object", [](GameObject& zone, bool on) { zone.SetActive(on); } },
        { "collider", [](GameObject& zone, bool on) { zone.GetComponent<Collider>()->SetEnabled(on); } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        scene = &engine.Scenes().CreateScene(test.name);
        GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 4, 2, 2 }, true);
        TriggerLog& later = zone.AddComponent<TriggerLog>(); // hears after the one that switches
        GameObject& first = Ball("first", { -1, 0, 0 });
        GameObject& second = Ball("second", { 1, 0, 0 });
        // The first enter it hears switches the zone off. Events go in collider id order, so
        // that is the pair with "first" (made before "second").
        TriggersOf(zone).onEvent = [&](bool enter, Collider&) {
            if (enter)
                test.flip(zone, false);
        };
        RunFrames(3);
        EXPECT_EQ(TriggersOf(zone).Enters("first"), 1);
        EXPECT_EQ(TriggersOf(zone).Enters(), 1);
        EXPECT_EQ(later.Enters(), 0) << "the zone had left before its turn";
        EXPECT_EQ(TriggersOf(first).Enters() + TriggersOf(second).Enters(), 0)
            << "the balls' side of an event is dropped once the zone has left";

        TriggersOf(zone).onEvent = nullptr;
        test.flip(zone, true);
        RunFrames(3);
        EXPECT_EQ(TriggersOf(zone).Enters("first"), 2);
        EXPECT_EQ(TriggersOf(zone).Enters("second"), 1);
        EXPECT_EQ(later.Enters(), 2);
        EXPECT_EQ(TriggersOf(first).Enters(), 1);
        EXPECT_EQ(TriggersOf(second).Enters(), 1);
        EXPECT_EQ(TriggersOf(zone).Exits(), 0);

        for (GameObject* o : { &zone, &first, &second })
            o->SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, StaticTriggerMovedOntoARestingBodyEnters)
{
    GameObject& zone = StaticBox("zone", { 10, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& ball = Ball("ball", { 0, 0, 0 });
    RunFrames(5);
    EXPECT_TRUE(TriggersOf(zone).entries.empty());

    zone.Transform().SetPosition({ 0.5f, 0, 0 });
    RunFrames(3);
    EXPECT_EQ(TriggersOf(zone).Enters("ball"), 1);

    zone.Transform().SetPosition({ -10, 0, 0 });
    RunFrames(3);
    EXPECT_EQ(TriggersOf(zone).Exits(), 1);
    EXPECT_EQ(TriggersOf(ball).Exits(), 1);
}

TEST_F(PhysicsWorldTest, StaticColliderMovedByCodeReachesBullet)
{
    // A zone hangs 10 m off a floating ball, at the end of a chain of holders; each case brings
    // it onto the ball in another way, and the ball must be found inside it.
    struct Case {
        const char* name;
        int holders; // objects above the zone's own; beyond the world's remembered depth, too
        std::function<void(GameObject& top, GameObject& zone, GameObject& spot)> move;
    };
    const Case cases[] = {
        { "its own transform", 2,
            [](GameObject&, GameObject& zone, GameObject&) {
                zone.Transform().SetPosition({ 0.5f, 0, 0 });
            } },
        { "the top holder", 2,
            [](GameObject& top, GameObject&, GameObject&) {
                top.Transform().SetLocalPosition({ -9.5f, 0, 0 });
            } },
        { "the top holder, deeper than remembered", 8,
            [](GameObject& top, GameObject&, GameObject&) {
                top.Transform().SetLocalPosition({ -9.5f, 0, 0 });
            } },
        { "the top holder scaled down", 2,
            [](GameObject& top, GameObject&, GameObject&) {
                top.Transform().SetLocalScale({ 0.05f, 0.05f, 0.05f });
            } },
        { "its centre", 2,
            [](GameObject&, GameObject& zone, GameObject&) {
                zone.GetComponent<Collider>()->SetCenter({ -9.5f, 0, 0 });
            } },
        { "a new parent, local pose kept", 2,
            [](GameObject&, GameObject& zone, GameObject& spot) { zone.SetParent(&spot, false); } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        scene = &engine.Scenes().CreateScene(test.name);
        GameObject& ball = Ball("ball", { 0, 0, 0 });
        GameObject& spot = Make("spot");
        spot.Transform().SetPosition({ -9.5f, 0, 0 });
        GameObject& top = Make("top");
        GameObject* holder = &top;
        for (int level = 1; level < test.holders; ++level)
            holder = &Make("holder", holder);
        GameObject& zone = Make("zone", holder);
        zone.Transform().SetLocalPosition({ 10, 0, 0 });
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({ 2, 2, 2 });
        box.SetIsTrigger(true);
        zone.AddComponent<TriggerLog>();
        RunFrames(5);
        ASSERT_TRUE(TriggersOf(zone).entries.empty());

        test.move(top, zone, spot);
        RunFrames(5);
        EXPECT_EQ(TriggersOf(zone).Enters("ball"), 1);
        EXPECT_EQ(TriggersOf(ball).Enters("zone"), 1);

        for (GameObject* o : { &ball, &spot, &top })
            o->SetActive(false);
    }
}

TEST_F(PhysicsWorldTest, StaticCollidersStandingStillAreNotWorkedOutAgain)
{
    // Ten loose statics and five under one block; stepped by hand, so that each call is exactly
    // one step.
    PhysicsWorld& physics = engine.Physics();
    GameObject& ball = Ball("ball", { 0, 0, 0 });
    std::vector<GameObject*> loose;
    for (int i = 0; i < 10; ++i)
        loose.push_back(&StaticBox("loose", { 10.0f + 3.0f * float(i), 0, 0 }, { 1, 1, 1 }, true));
    GameObject& block = Make("block");
    block.Transform().SetPosition({ 0, 0, 20 });
    for (int i = 0; i < 5; ++i) {
        GameObject& part = Make("part", &block);
        part.Transform().SetLocalPosition({ 2.0f * float(i), 0, 0 });
        part.AddComponent<BoxCollider>();
    }
    auto step = [&] {
        physics.Step(Time::FixedStep);
        physics.DispatchEvents();
        return physics.RecheckedStaticCount();
    };

    EXPECT_EQ(step(), 15u) << "each worked out once after joining";
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(step(), 0u);

    // Moved by code: only it is looked at again, and Bullet has it where it was put.
    loose[3]->Transform().SetPosition({ 0.5f, 0, 0 });
    EXPECT_EQ(step(), 1u);
    step();
    EXPECT_EQ(TriggersOf(*loose[3]).Enters("ball"), 1);
    EXPECT_EQ(TriggersOf(ball).Enters("loose"), 1);
    EXPECT_EQ(step(), 0u);

    // Moving the block moves its five parts; a setter that writes the same value still counts
    // as a change.
    block.Transform().SetPosition({ 0, 0, 30 });
    EXPECT_EQ(step(), 5u);
    loose[0]->Transform().SetLocalScale(loose[0]->Transform().LocalScale());
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(step(), 0u);
}

} // namespace
