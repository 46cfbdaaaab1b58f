// Trigger enter and exit through real Bullet overlaps: once each, on time at the edges, for static
// zones crossed by dynamic and kinematic bodies and by a body's trigger child.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class TriggerEventsTest : public PhysicsFixture { };

TEST_F(TriggerEventsTest, BodyCrossingATriggerEntersAndExitsOnceAtTheEdges)
{
    // Zone spans x in [-1, 1]; the ball (radius 0.5) overlaps it while its centre is in (-1.5, 1.5).
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& ball = Ball("ball", { -3, 0, 0 });
    BodyOf(ball).SetVelocity({ 1, 0, 0 });

    RunSeconds(6.0f);

    const TriggerLog& zoneLog = TriggersOf(zone);
    ASSERT_EQ(zoneLog.entries.size(), 2u);
    EXPECT_TRUE(zoneLog.entries[0].enter);
    EXPECT_FALSE(zoneLog.entries[1].enter);
    EXPECT_EQ(zoneLog.entries[0].other, "ball");
    // Overlaps are found before integration, so a report comes one step after the crossing:
    // at most two steps (2 cm at 1 m/s) past the edge, never before it.
    const float step = 1.0f * Time::FixedStep;
    EXPECT_GT(zoneLog.entries[0].otherX, -1.5f);
    EXPECT_LE(zoneLog.entries[0].otherX, -1.5f + 2.0f * step + 1e-4f);
    EXPECT_GT(zoneLog.entries[1].otherX, 1.5f);
    EXPECT_LE(zoneLog.entries[1].otherX, 1.5f + 2.0f * step + 1e-4f);

    const TriggerLog& ballLog = TriggersOf(ball);
    ASSERT_EQ(ballLog.entries.size(), 2u);
    EXPECT_TRUE(ballLog.entries[0].enter);
    EXPECT_EQ(ballLog.entries[0].other, "zone");
    EXPECT_FALSE(ballLog.entries[1].enter);
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(TriggerEventsTest, TriggerChildOfAMovingBodyEntersAStaticTrigger)
{
    // The carrier's own sphere passes below the zone; only its trigger child, 2 m up, reaches it.
    GameObject& zone = StaticBox("zone", { 0, 2, 0 }, { 2, 1, 2 }, true);
    GameObject& carrier = Ball("carrier", { -4, 0, 0 });
    GameObject& sensor = Make("sensor", &carrier);
    sensor.Transform().SetLocalPosition({ 0, 2, 0 });
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.SetSize({ 0.5f, 0.5f, 0.5f });
    sensorBox.SetIsTrigger(true);
    sensor.AddComponent<TriggerLog>();
    BodyOf(carrier).SetVelocity({ 2, 0, 0 });

    RunSeconds(4.0f);

    EXPECT_EQ(sensorBox.AttachedRigidbody(), &BodyOf(carrier));
    const TriggerLog& zoneLog = TriggersOf(zone);
    ASSERT_EQ(zoneLog.entries.size(), 2u);
    EXPECT_EQ(zoneLog.others[0], &sensorBox);
    EXPECT_TRUE(zoneLog.entries[0].enter);
    EXPECT_FALSE(zoneLog.entries[1].enter);
    // Sensor half-width 0.25 meets the zone's edge at x = -1.25, i.e. carrier at x = -1.25.
    EXPECT_NEAR(zoneLog.entries[0].otherX, -1.25f, 2.0f * 2.0f * Time::FixedStep + 1e-3f);
    // Delivered to the sensor's own object and to its body's object.
    EXPECT_EQ(TriggersOf(sensor).Enters("zone"), 1);
    EXPECT_EQ(TriggersOf(carrier).Enters("zone"), 1);
    EXPECT_EQ(TriggersOf(carrier).Exits(), 1);
}

TEST_F(TriggerEventsTest, KinematicBodyMovedThroughAStaticTriggerReportsBoth)
{
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& car = Make("car");
    car.Transform().SetPosition({ -3, 0, 0 });
    auto& body = car.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    car.AddComponent<BoxCollider>();
    car.AddComponent<TriggerLog>();

    for (int frame = 0; frame < 400; ++frame) {
        body.MovePosition(body.Position() + Vector3(0.05f, 0, 0));
        RunFrames(1);
    }

    EXPECT_GT(car.Transform().Position().x, 3.0f);
    EXPECT_EQ(TriggersOf(zone).Enters("car"), 1);
    EXPECT_EQ(TriggersOf(zone).Exits(), 1);
    EXPECT_EQ(TriggersOf(car).Enters("zone"), 1);
    EXPECT_EQ(TriggersOf(car).Exits(), 1);
}

TEST_F(TriggerEventsTest, LargeBodyLeavesALargeZoneOnTime)
{
    // Big shapes have big contact-breaking thresholds, so stale cached points could keep a
    // car "inside" a district volume for centimetres after it left.
    GameObject& district = StaticBox("district", { 0, 0, 0 }, { 20, 4, 20 }, true);
    GameObject& car = Make("car");
    car.Transform().SetPosition({ -12.75f, 0, 0 });
    auto& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // Two boxes, like a body and a cab. Along x the body spans [-2.25, 2.25] around the car's
    // origin, the cab [-0.25, 1.75]; the district spans [-10, 10].
    auto& hull = car.AddComponent<BoxCollider>();
    hull.SetSize({ 4.5f, 1.0f, 2.0f });
    GameObject& cab = Make("cab", &car);
    cab.Transform().SetLocalPosition({ 0.75f, 0.75f, 0 });
    auto& cabBox = cab.AddComponent<BoxCollider>();
    cabBox.SetSize({ 2.0f, 0.5f, 2.0f });
    const float speed = 0.5f;
    body.SetVelocity({ speed, 0, 0 });
    const float slack = 2.0f * speed * Time::FixedStep + 1e-3f;
    TriggerLog& log = TriggersOf(district);
    // Where the car was when `collider` entered (or left) the district.
    auto carX = [&](const Collider& collider, bool enter) {
        for (std::size_t i = 0; i < log.entries.size(); ++i)
            if (log.others[i] == &collider && log.entries[i].enter == enter)
                return log.entries[i].otherX;
        return -1000.0f;
    };
    auto expectJustPast = [&](float actual, float edge) {
        EXPECT_GT(actual, edge);
        EXPECT_LE(actual, edge + slack);
    };

    RunSeconds(3.0f);
    ASSERT_EQ(log.Enters(), 2) << "once per collider of the car";
    expectJustPast(carX(hull, true), -12.25f);
    // The cab is a child object: the district names it, and its position is the cab's.
    expectJustPast(carX(cabBox, true) - 0.75f, -11.75f);

    // Across the district at once (a teleport keeps the velocity), then out through the far side.
    car.Transform().SetPosition({ 9.5f, 0, 0 });
    RunSeconds(6.0f);
    ASSERT_EQ(log.Exits(), 2);
    EXPECT_EQ(log.entries.size(), 4u);
    expectJustPast(carX(cabBox, false) - 0.75f, 10.25f);
    expectJustPast(carX(hull, false), 12.25f);
}

TEST_F(TriggerEventsTest, BodySkimmingAFlatPadLeavesItOnTime)
{
    // A flat pad on the ground and a big round reach (1.5 m, like a pick-up range) dipping
    // 1 cm into it and sliding off sideways: the overlap is vertical to the last, the case
    // where contact points cached with an up normal could outlive the overlap.
    GameObject& pad = StaticBox("pad", { 0, 0, 0 }, { 4, 0.2f, 4 }, true); // x in [-2, 2], top at 0.1
    GameObject& reach = Ball("reach", { 1.0f, 0.1f + 1.5f - 0.01f, 0 }, 1.5f);
    const float speed = 0.25f;
    BodyOf(reach).SetVelocity({ speed, 0, 0 });

    RunSeconds(6.0f);

    const TriggerLog& log = TriggersOf(pad);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_FALSE(log.entries[1].enter);
    // It leaves once its lowest point passes the far edge: centre at x = 2 + sqrt(1.5² - 1.49²),
    // less up to the pad's 1 cm rounding of its edges (Bullet's margin).
    const float edge = 2.0f + std::sqrt(1.5f * 1.5f - 1.49f * 1.49f);
    EXPECT_GT(log.entries[1].otherX, edge - 0.01f);
    EXPECT_LE(log.entries[1].otherX, edge + 2.0f * speed * Time::FixedStep + 1e-3f);
}

} // namespace
