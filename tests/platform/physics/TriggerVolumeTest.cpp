// Static trigger boxes are tested by the world itself, not by Bullet: the same enter and exit,
// on time at the edges, for every shape a body carries, through real steps; and static colliders
// switched off and on again (pooled objects) are found where they then stand.
#include "PhysicsFixture.h"

#include <cmath>
#include <string>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class TriggerVolumeTest : public PhysicsFixture {
protected:
    // A floating body at (x, 0, z) with no gravity, logging triggers.
    GameObject& Floater(const std::string& name, float x, float z = 0.0f)
    {
        GameObject& o = Make(name);
        o.Transform().SetPosition({ x, 0, z });
        o.AddComponent<Rigidbody>().SetUseGravity(false);
        o.AddComponent<TriggerLog>();
        return o;
    }
};

struct ShapeCase {
    const char* name;
    // Body centre x at which the shape first overlaps a 2 m cube turned 45 degrees about y
    // (corners on the x axis at +-sqrt 2); it leaves at the mirror image.
    float edge;
    bool trigger;
    float offset; // m in z from the zone's centre line
};

TEST_F(TriggerVolumeTest, TurnedZoneMeetsEveryShapeAtItsGeometricEdge)
{
    const float root2 = std::sqrt(2.0f);
    const ShapeCase cases[] = {
        // A 0.5 m ball reaches the corner.
        { "sphere", -root2 - 0.5f, false, 0.0f },
        // A 0.6 m cube's face reaches the corner.
        { "box", -root2 - 0.3f, true, 0.0f },
        // A capsule lying across the path 0.8 m off the corner's line (radius 0.3, spine from
        // z = 0.3 to 1.3): its near end reaches a face, not the corner.
        { "capsule", 0.3f - root2 - 0.3f * root2, false, 0.8f },
    };
    // Each case in a lane of its own, 20 m apart, all in one run.
    GameObject* zones[3] {};
    GameObject* bodies[3] {};
    for (int i = 0; i < 3; ++i) {
        const ShapeCase& shape = cases[i];
        const float lane = 20.0f * static_cast<float>(i);
        GameObject& zone = StaticBox("zone", { 0, 0, lane }, { 2, 2, 2 }, true);
        zone.Transform().SetRotation(Math::Euler({ 0, 45, 0 }));
        GameObject& body = Floater(shape.name, -3.0f, lane + shape.offset);
        zones[i] = &zone;
        bodies[i] = &body;
        const std::string kind = shape.name;
        if (kind == "sphere") {
            body.AddComponent<SphereCollider>().SetRadius(0.5f);
        } else if (kind == "box") {
            auto& box = body.AddComponent<BoxCollider>();
            box.SetSize({ 0.6f, 0.6f, 0.6f });
            box.SetIsTrigger(shape.trigger);
        } else {
            auto& capsule = body.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.6f);
            capsule.SetDirection(CapsuleAxis::Z);
        }
        BodyOf(body).SetVelocity({ 1, 0, 0 });
    }

    RunSeconds(6.0f);

    for (int i = 0; i < 3; ++i) {
        const ShapeCase& shape = cases[i];
        SCOPED_TRACE(shape.name);
        const TriggerLog& zoneLog = TriggersOf(*zones[i]);
        ASSERT_EQ(zoneLog.entries.size(), 2u);
        EXPECT_TRUE(zoneLog.entries[0].enter);
        EXPECT_FALSE(zoneLog.entries[1].enter);
        // Found on the poses of the step, reported after it: up to two steps (2 cm) late.
        const float late = 2.0f * Time::FixedStep + 1e-3f;
        EXPECT_GT(zoneLog.entries[0].otherX, shape.edge);
        EXPECT_LE(zoneLog.entries[0].otherX, shape.edge + late);
        EXPECT_GT(zoneLog.entries[1].otherX, -shape.edge);
        EXPECT_LE(zoneLog.entries[1].otherX, -shape.edge + late);
        EXPECT_EQ(TriggersOf(*bodies[i]).Enters("zone"), 1);
        EXPECT_EQ(TriggersOf(*bodies[i]).Exits(), 1);
    }
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(TriggerVolumeTest, ZoneOffEndsSilentlyOnAgainEntersAndMovedZoneIsFoundWhereItStands)
{
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 4, 4, 4 }, true);
    GameObject& body = Floater("ball", 0.0f);
    body.AddComponent<SphereCollider>().SetRadius(0.5f);
    RunFrames(5);
    ASSERT_EQ(TriggersOf(zone).Enters(), 1);

    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    RunFrames(5);
    EXPECT_EQ(TriggersOf(zone).Exits(), 0);
    EXPECT_EQ(TriggersOf(body).Exits(), 0);
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);

    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    RunFrames(5);
    EXPECT_EQ(TriggersOf(zone).Enters(), 2);
    EXPECT_EQ(TriggersOf(body).Enters("zone"), 2);

    // Moved away while on: an exit; moved back over the ball: an enter.
    zone.Transform().SetPosition({ 10, 0, 0 });
    RunFrames(5);
    EXPECT_EQ(TriggersOf(zone).Exits(), 1);
    zone.Transform().SetPosition({ 0.5f, 0, 0 });
    RunFrames(5);
    EXPECT_EQ(TriggersOf(zone).Enters(), 3);
    EXPECT_EQ(TriggersOf(body).Enters("zone"), 3);
    EXPECT_EQ(TriggersOf(body).Exits(), 1);
}

TEST_F(TriggerVolumeTest, StaticColliderSwitchedOffAndBackElsewhereIsMetThere)
{
    // A pooled solid box: off for a while (long enough to rest in Bullet's tree of fixed things),
    // then on again in front of a walker, which it stops and which its trigger child reports.
    Ground();
    GameObject& walker = Paramedic({ 0, 0, 0 });
    GameObject& sensor = Make("sensor", &walker);
    auto& reach = sensor.AddComponent<SphereCollider>();
    reach.SetRadius(1.0f);
    reach.SetIsTrigger(true);
    sensor.AddComponent<TriggerLog>();
    GameObject& crate = StaticBox("crate", { 20, 0.5f, 20 }, { 1, 1, 4 }, false);
    crate.AddComponent<ContactLog>();
    RunFrames(10);
    crate.SetActive(false);
    RunFrames(10);
    crate.Transform().SetPosition({ 3, 0.5f, 0 });
    crate.SetActive(true);
    RunFrames(3);
    EXPECT_EQ(TriggersOf(sensor).Enters("crate"), 0); // still 2.5 m clear of the reach

    auto& walk = *walker.GetComponent<Walker>();
    walk.direction = { 1, 0, 0 };
    walk.speed = 2.0f;
    RunSeconds(3.0f);

    EXPECT_EQ(TriggersOf(sensor).Enters("crate"), 1);
    EXPECT_GE(ContactsOf(crate).Count(ContactLog::Entry::Enter), 1);
    // Stopped by the crate's face at x = 2.5, the capsule's radius short of it.
    EXPECT_NEAR(walker.Transform().Position().x, 2.1f, 0.05f);

    // Off while touching: no exits; on again: met again.
    crate.SetActive(false);
    RunFrames(3);
    EXPECT_EQ(TriggersOf(sensor).Exits(), 0);
    EXPECT_EQ(ContactsOf(crate).Count(ContactLog::Entry::Exit), 0);
    crate.SetActive(true);
    RunFrames(3);
    EXPECT_EQ(TriggersOf(sensor).Enters("crate"), 2);
}

} // namespace
