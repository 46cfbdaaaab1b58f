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

} // namespace
