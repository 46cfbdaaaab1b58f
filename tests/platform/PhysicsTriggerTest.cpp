// Trigger enter / exit through real Bullet overlaps, driven by Engine::Frame.
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;

namespace {

// Writes down every trigger event its object receives, with where the other object was then.
class TriggerLog : public Component {
public:
    struct Entry {
        bool enter;
        std::string other;
        float otherX;
    };

    void OnTriggerEnter(Collider& other) override { Record(true, other); }
    void OnTriggerExit(Collider& other) override { Record(false, other); }

    int Enters() const { return Count(true); }
    int Exits() const { return Count(false); }
    int Enters(const std::string& other) const { return Count(true, &other); }

    std::vector<Entry> entries;
    std::vector<Collider*> others;
    std::function<void(bool enter, Collider& other)> onEvent;

private:
    void Record(bool enter, Collider& other)
    {
        entries.push_back({ enter, other.Object().Name(), other.Transform().Position().x });
        others.push_back(&other);
        if (onEvent)
            onEvent(enter, other);
    }
    int Count(bool enter, const std::string* other = nullptr) const
    {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
            [&](const Entry& e) { return e.enter == enter && (!other || e.other == *other); }));
    }
};

class ColliderTriggerTest : public Testing::EngineFixture {
protected:
    GameObject& StaticBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger)
    {
        GameObject& o = Make(name);
        o.Transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        o.AddComponent<TriggerLog>();
        return o;
    }

    // A floating dynamic ball (no gravity) with a solid sphere collider.
    GameObject& Ball(const std::string& name, const Vector3& position, float radius = 0.5f)
    {
        GameObject& o = Make(name);
        o.Transform().SetPosition(position);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        o.AddComponent<TriggerLog>();
        return o;
    }

    static TriggerLog& LogOf(GameObject& o) { return *o.GetComponent<TriggerLog>(); }
    static Rigidbody& BodyOf(GameObject& o) { return *o.GetComponent<Rigidbody>(); }
};

TEST_F(ColliderTriggerTest, BodyCrossingATriggerEntersAndExitsOnceAtTheEdges)
{
    // Zone spans x in [-1, 1]; the ball (radius 0.5) overlaps it while its centre is in (-1.5, 1.5).
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& ball = Ball("ball", { -3, 0, 0 });
    BodyOf(ball).SetVelocity({ 1, 0, 0 });

    RunSeconds(6.0f);

    const TriggerLog& zoneLog = LogOf(zone);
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

    const TriggerLog& ballLog = LogOf(ball);
    ASSERT_EQ(ballLog.entries.size(), 2u);
    EXPECT_TRUE(ballLog.entries[0].enter);
    EXPECT_EQ(ballLog.entries[0].other, "zone");
    EXPECT_FALSE(ballLog.entries[1].enter);
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(ColliderTriggerTest, StaticCollidersNeverReportEachOther)
{
    GameObject& a = StaticBox("a", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& b = StaticBox("b", { 0.5f, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& c = StaticBox("c", { 0, 0.5f, 0 }, { 2, 2, 2 }, false);

    RunFrames(10);
    // Moving one static collider into another changes nothing either.
    b.Transform().SetPosition({ 0, 0, 0 });
    RunFrames(10);

    for (GameObject* o : { &a, &b, &c })
        EXPECT_TRUE(LogOf(*o).entries.empty()) << o->Name();
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(ColliderTriggerTest, SwitchingOffEndsSilentlyAndSwitchingOnEntersAgain)
{
    struct Case {
        const char* name;
        std::function<void(GameObject& zone, GameObject& ball, bool on)> flip;
    };
    const Case cases[] = {
        { "zone collider",
            [](GameObject& zone, GameObject&, bool on) { zone.GetComponent<Collider>()->SetEnabled(on); } },
        { "zone object", [](GameObject& zone, GameObject&, bool on) { zone.SetActive(on); } },
        { "ball collider",
            [](GameObject&, GameObject& ball, bool on) { ball.GetComponent<Collider>()->SetEnabled(on); } },
        { "ball object", [](GameObject&, GameObject& ball, bool on) { ball.SetActive(on); } },
        { "ball body", [](GameObject&, GameObject& ball, bool on) { ball.GetComponent<Rigidbody>()->SetEnabled(on); } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scene& own = engine.Scenes().CreateScene(test.name);
        scene = &own;
        GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
        GameObject& ball = Ball("ball", { 0, 0, 0 });
        RunFrames(3);
        ASSERT_EQ(LogOf(zone).Enters(), 1);

        test.flip(zone, ball, false);
        RunFrames(5);
        EXPECT_EQ(LogOf(zone).Exits(), 0);
        EXPECT_EQ(LogOf(ball).Exits(), 0);
        EXPECT_EQ(LogOf(zone).Enters(), 1);

        test.flip(zone, ball, true);
        RunFrames(5);
        // A ball whose body alone went off rests inside the zone as a static collider:
        // static against static reports nothing; its body coming back reports it again.
        EXPECT_EQ(LogOf(zone).Enters(), 2);
        EXPECT_EQ(LogOf(ball).Enters(), 2);
        EXPECT_EQ(LogOf(zone).Exits(), 0);

        zone.SetActive(false);
        ball.SetActive(false);
    }
}

TEST_F(ColliderTriggerTest, TriggerChildOfAMovingBodyEntersAStaticTrigger)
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
    const TriggerLog& zoneLog = LogOf(zone);
    ASSERT_EQ(zoneLog.entries.size(), 2u);
    EXPECT_EQ(zoneLog.others[0], &sensorBox);
    EXPECT_TRUE(zoneLog.entries[0].enter);
    EXPECT_FALSE(zoneLog.entries[1].enter);
    // Sensor half-width 0.25 meets the zone's edge at x = -1.25, i.e. carrier at x = -1.25.
    EXPECT_NEAR(zoneLog.entries[0].otherX, -1.25f, 2.0f * 2.0f * Time::FixedStep + 1e-3f);
    // Delivered to the sensor's own object and to its body's object.
    EXPECT_EQ(LogOf(sensor).Enters("zone"), 1);
    EXPECT_EQ(LogOf(carrier).Enters("zone"), 1);
    EXPECT_EQ(LogOf(carrier).Exits(), 1);
}

TEST_F(ColliderTriggerTest, KinematicBodyMovedThroughAStaticTriggerReportsBoth)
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
    EXPECT_EQ(LogOf(zone).Enters("car"), 1);
    EXPECT_EQ(LogOf(zone).Exits(), 1);
    EXPECT_EQ(LogOf(car).Enters("zone"), 1);
    EXPECT_EQ(LogOf(car).Exits(), 1);
}

TEST_F(ColliderTriggerTest, ABodyNeverReportsItsOwnColliders)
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

    EXPECT_TRUE(LogOf(walker).entries.empty());
    EXPECT_TRUE(LogOf(reach).entries.empty());
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(ColliderTriggerTest, ComponentOnTheBodysOwnObjectHearsEachEventOnce)
{
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& ball = Ball("ball", { 0, 0, 0 }); // collider and body on the same object
    RunFrames(3);
    EXPECT_EQ(LogOf(ball).Enters(), 1);
    EXPECT_EQ(LogOf(zone).Enters(), 1);
}

TEST_F(ColliderTriggerTest, HandlerSwitchingItsZoneOffDropsTheZonesRemainingEvents)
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
        LogOf(zone).onEvent = [&](bool enter, Collider&) {
            if (enter)
                test.flip(zone, false);
        };
        RunFrames(3);
        EXPECT_EQ(LogOf(zone).Enters("first"), 1);
        EXPECT_EQ(LogOf(zone).Enters(), 1);
        EXPECT_EQ(later.Enters(), 0) << "the zone had left before its turn";
        EXPECT_EQ(LogOf(first).Enters() + LogOf(second).Enters(), 0)
            << "the balls' side of an event is dropped once the zone has left";

        LogOf(zone).onEvent = nullptr;
        test.flip(zone, true);
        RunFrames(3);
        EXPECT_EQ(LogOf(zone).Enters("first"), 2);
        EXPECT_EQ(LogOf(zone).Enters("second"), 1);
        EXPECT_EQ(later.Enters(), 2);
        EXPECT_EQ(LogOf(first).Enters(), 1);
        EXPECT_EQ(LogOf(second).Enters(), 1);
        EXPECT_EQ(LogOf(zone).Exits(), 0);

        for (GameObject* o : { &zone, &first, &second })
            o->SetActive(false);
    }
}

TEST_F(ColliderTriggerTest, LargeBodyLeavesALargeZoneOnTime)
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
    TriggerLog& log = LogOf(district);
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

TEST_F(ColliderTriggerTest, BodySkimmingAFlatPadLeavesItOnTime)
{
    // A flat pad on the ground and a big round reach (1.5 m, like a pick-up range) dipping
    // 1 cm into it and sliding off sideways: the overlap is vertical to the last, the case
    // where contact points cached with an up normal could outlive the overlap.
    GameObject& pad = StaticBox("pad", { 0, 0, 0 }, { 4, 0.2f, 4 }, true); // x in [-2, 2], top at 0.1
    GameObject& reach = Ball("reach", { 1.0f, 0.1f + 1.5f - 0.01f, 0 }, 1.5f);
    const float speed = 0.25f;
    BodyOf(reach).SetVelocity({ speed, 0, 0 });

    RunSeconds(6.0f);

    const TriggerLog& log = LogOf(pad);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_FALSE(log.entries[1].enter);
    // It leaves once its lowest point passes the far edge: centre at x = 2 + sqrt(1.5² - 1.49²),
    // less up to the pad's 1 cm rounding of its edges (Bullet's margin).
    const float edge = 2.0f + std::sqrt(1.5f * 1.5f - 1.49f * 1.49f);
    EXPECT_GT(log.entries[1].otherX, edge - 0.01f);
    EXPECT_LE(log.entries[1].otherX, edge + 2.0f * speed * Time::FixedStep + 1e-3f);
}

TEST_F(ColliderTriggerTest, SolidChildTurnedOnItsBodyIsFollowed)
{
    // A barrier arm on a body, first along x; a sensor on the z axis only meets it once the
    // arm has been swung round to z (a door or boom turning on a vehicle).
    GameObject& sensor = StaticBox("sensor", {0, 0, 1.8f}, {0.4f, 0.4f, 0.4f}, true);
    GameObject& post = Ball("post", {0, 0, 0}, 0.2f);
    GameObject& arm = Make("arm", &post);
    arm.AddComponent<BoxCollider>().SetSize({4.0f, 0.2f, 0.2f});
    RunFrames(5);
    ASSERT_TRUE(LogOf(sensor).entries.empty());

    arm.Transform().SetLocalRotation(Math::Euler(0, 90, 0));
    RunFrames(3);
    ASSERT_EQ(LogOf(sensor).Enters("arm"), 1);
    EXPECT_EQ(LogOf(post).Enters("sensor"), 1) << "heard on the body's object too";
}

TEST_F(ColliderTriggerTest, StaticTriggerMovedOntoARestingBodyEnters)
{
    GameObject& zone = StaticBox("zone", { 10, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& ball = Ball("ball", { 0, 0, 0 });
    RunFrames(5);
    EXPECT_TRUE(LogOf(zone).entries.empty());

    zone.Transform().SetPosition({ 0.5f, 0, 0 });
    RunFrames(3);
    EXPECT_EQ(LogOf(zone).Enters("ball"), 1);

    zone.Transform().SetPosition({ -10, 0, 0 });
    RunFrames(3);
    EXPECT_EQ(LogOf(zone).Exits(), 1);
    EXPECT_EQ(LogOf(ball).Exits(), 1);
}

TEST_F(ColliderTriggerTest, ObjectScaleAndCentreShapeTheTrigger)
{
    // A unit box scaled to 4 m wide, its centre half a local unit (2 m) to +x: x in [0, 4].
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 1, 1, 1 }, true);
    zone.Transform().SetLocalScale({ 4, 2, 2 });
    zone.GetComponent<BoxCollider>()->SetCenter({ 0.5f, 0, 0 });
    GameObject& ball = Ball("ball", { -3, 0, 0 }, 0.25f);
    BodyOf(ball).SetVelocity({ 1, 0, 0 });

    RunSeconds(8.0f);

    const TriggerLog& log = LogOf(zone);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_NEAR(log.entries[0].otherX, -0.25f, 2.0f * Time::FixedStep + 1e-3f);
    EXPECT_NEAR(log.entries[1].otherX, 4.25f, 2.0f * Time::FixedStep + 1e-3f);
}

TEST_F(ColliderTriggerTest, ResizingATriggerKeepsItsOverlapsAndFindsNewOnes)
{
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& near = Ball("near", { 0, 0, 0 });
    GameObject& far = Ball("far", { 3, 0, 0 });
    RunFrames(3);
    ASSERT_EQ(LogOf(zone).Enters(), 1);

    zone.GetComponent<BoxCollider>()->SetSize({ 6, 2, 2 });
    RunFrames(3);
    EXPECT_EQ(LogOf(zone).Enters("near"), 1) << "a resize is not a leave";
    EXPECT_EQ(LogOf(zone).Enters("far"), 1);
    EXPECT_EQ(LogOf(near).Exits() + LogOf(far).Exits(), 0);
}

TEST_F(ColliderTriggerTest, CapsuleTriggerAlongZ)
{
    GameObject& zone = Make("zone");
    auto& capsule = zone.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleAxis::Z);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f); // z in [-2, 2]
    capsule.SetIsTrigger(true);
    zone.AddComponent<TriggerLog>();
    GameObject& ball = Ball("ball", { 0, 0, -4 }, 0.25f);
    BodyOf(ball).SetVelocity({ 0, 0, 1 });

    RunSeconds(3.0f);
    ASSERT_EQ(LogOf(zone).Enters(), 1);
    EXPECT_NEAR(ball.Transform().Position().z, -1.0f, 0.05f);
    EXPECT_EQ(LogOf(zone).Exits(), 0);
}

} // namespace
