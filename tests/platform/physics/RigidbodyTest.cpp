// Bodies through real Bullet steps, driven by Engine::Frame: gravity, walking by MovePosition,
// sliding along walls, teleports, turning, kinematic pushes, tunnelling, colliders that move with
// their body.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class RigidbodyTest : public PhysicsFixture { };

TEST_F(RigidbodyTest, FallsUnderGravityAndItsTransformFollows)
{
    GameObject& ball = Make("ball");
    ball.Transform().SetPosition({ 0, 10, 0 });
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();

    RunSeconds(1.0f);

    // Semi-implicit Euler over 50 steps of 0.02 s: y = 10 - g dt² n(n+1)/2.
    const float expected = 10.0f - 9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f;
    EXPECT_NEAR(ball.Transform().Position().y, expected, 1e-3f);
    EXPECT_NEAR(BodyOf(ball).Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(BodyOf(ball).Position().y, ball.Transform().Position().y, 1e-6f);
}

TEST_F(RigidbodyTest, WalkerStandsSteadyOnTheGround)
{
    Ground();
    GameObject& medic = Paramedic({ 0, 0, 0 });
    RunSeconds(2.0f);
    EXPECT_NEAR(medic.Transform().Position().y, 0.9f, 0.03f);
    EXPECT_NEAR(BodyOf(medic).Velocity().y, 0.0f, 0.1f);
    const ContactLog::Entry* stay = ContactsOf(medic).Last(ContactLog::Entry::Stay);
    ASSERT_NE(stay, nullptr);
    EXPECT_NEAR(stay->collision.Contact(0).normal.y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, WalkerSteppingIntoTheAirStillFalls)
{
    // MovePosition asks for no vertical move, so the body's own fall carries on.
    Ground();
    GameObject& medic = Paramedic({ 0, 1.0f, 0 });
    Walker& walker = *medic.GetComponent<Walker>();
    walker.direction = Vector3(1, 0, 0);
    walker.speed = 2.0f;

    RunSeconds(1.0f); // a 1 m drop takes 0.45 s

    EXPECT_NEAR(medic.Transform().Position().y, 0.9f, 0.03f);
    EXPECT_NEAR(medic.Transform().Position().x, 2.0f, 0.05f);
}

TEST_F(RigidbodyTest, WalkerPushedIntoAWallSlidesAlongItAndNeverPassesThrough)
{
    Ground();
    GameObject& wall = Wall(2.0f);
    GameObject& medic = Paramedic({ 0, 0, 0 });
    Walker& walker = *medic.GetComponent<Walker>();
    walker.direction = glm::normalize(Vector3(1, 0, 1));
    walker.speed = 4.0f;

    float deepest = 0.0f; // metres into the wall, over the whole walk
    float deepestSliding = 0.0f; // once it has slid along the wall for half a second
    std::vector<float> zAlongWall;
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        const Vector3 p = medic.Transform().Position();
        const float depth = p.x + 0.4f - 2.0f;
        deepest = std::max(deepest, depth);
        if (p.x > 1.55f)
            zAlongWall.push_back(p.z);
        if (zAlongWall.size() > 30)
            deepestSliding = std::max(deepestSliding, depth);
    }

    // Contacts are found before a step moves the body, so the step that reaches the wall goes
    // in by up to one step of the walk's normal part; after that the wall holds it.
    EXPECT_LT(deepest, 4.0f * std::sqrt(0.5f) * Time::FixedStep + 0.005f);
    EXPECT_LT(deepestSliding, 0.01f);
    for (const char* other : { "wall", "ground" }) {
        int enters = 0, exits = 0;
        for (const ContactLog::Entry& e : ContactsOf(medic).entries)
            if (e.other == other) {
                enters += e.kind == ContactLog::Entry::Enter;
                exits += e.kind == ContactLog::Entry::Exit;
            }
        EXPECT_EQ(enters, 1) << other << ": walking along keeps the contact";
        EXPECT_EQ(exits, 0) << other;
    }
    // Along the wall only the tangential part of the walk is left: 4 * sqrt(1/2) m/s.
    ASSERT_GT(zAlongWall.size(), 60u);
    const float seconds = static_cast<float>(zAlongWall.size() - 1) / 60.0f;
    const float speedAlong = (zAlongWall.back() - zAlongWall.front()) / seconds;
    EXPECT_NEAR(speedAlong, 4.0f * std::sqrt(0.5f), 0.1f);

    // The wall's normal, from the wall toward the walker, is -x.
    const ContactLog::Entry* wallContact = nullptr;
    for (const ContactLog::Entry& e : ContactsOf(medic).entries)
        if (e.other == "wall" && e.kind == ContactLog::Entry::Stay)
            wallContact = &e;
    ASSERT_NE(wallContact, nullptr);
    EXPECT_NEAR(wallContact->collision.Contact(0).normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(ContactsOf(wall).Last(ContactLog::Entry::Stay)->collision.Contact(0).normal.x, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, OnlyMoveDrivenBodiesStopWhenNothingMovesThem)
{
    struct Case {
        bool moveDriven;
        float expectedX;
    };
    for (const Case& test : { Case { true, 0.0f }, Case { false, 3.0f } }) {
        SCOPED_TRACE(test.moveDriven ? "move-driven" : "free");
        scene = &engine.Scenes().CreateScene("case");
        GameObject& puck = Make("puck");
        auto& body = puck.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMoveDriven(test.moveDriven);
        puck.AddComponent<SphereCollider>();
        // A thrown body keeps going; a walker that stops asking for moves stands still.
        body.SetVelocity({ 3, 0, 0 });
        RunSeconds(1.0f);
        EXPECT_NEAR(puck.Transform().Position().x, test.expectedX, 0.07f);
        puck.SetActive(false);
    }
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsTheBody)
{
    GameObject& ball = Make("ball");
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    ball.AddComponent<SphereCollider>();
    body.SetVelocity({ 1, 0, 0 });
    RunSeconds(0.5f);

    ball.Transform().SetPosition({ 20, 5, 0 });
    RunFrames(3); // 2 or 3 steps
    EXPECT_NEAR(body.Position().x, 20.05f, 0.011f);
    EXPECT_NEAR(body.Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f) << "velocity survives a teleport";
}

TEST_F(RigidbodyTest, MoveRotationTurnsTheBodyAndItsChildren)
{
    GameObject& car = Make("car");
    auto& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    car.AddComponent<BoxCollider>();
    GameObject& door = Make("door", &car);
    door.Transform().SetLocalPosition({ 0, 0, 2 });

    const Quaternion turned = Math::Euler(0, 90, 0);
    body.MoveRotation(turned);
    RunFrames(2);

    EXPECT_NEAR(std::abs(glm::dot(car.Transform().Rotation(), turned)), 1.0f, 1e-6f);
    EXPECT_NEAR(door.Transform().Position().x, 2.0f, 1e-4f) << "+z turned 90 degrees about y is +x";
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOneAndPassesThroughStatics)
{
    Ground();
    GameObject& pusher = Make("pusher");
    pusher.Transform().SetPosition({ -2, 0.5f, 0 });
    auto& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    pusher.AddComponent<BoxCollider>();
    pusher.AddComponent<ContactLog>();
    GameObject& crate = Make("crate");
    crate.Transform().SetPosition({ 0, 0.5f, 0 });
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    crate.AddComponent<BoxCollider>();

    for (int frame = 0; frame < 90; ++frame) {
        kinematic.MovePosition(kinematic.Position() + Vector3(0.02f, 0, 0));
        RunFrames(1);
    }

    // Pushed ahead of the pusher, which never stopped.
    const float pusherX = pusher.Transform().Position().x;
    EXPECT_GT(pusherX, -1.0f);
    EXPECT_GE(crate.Transform().Position().x, pusherX + 0.95f);
    EXPECT_NEAR(kinematic.Velocity().x, 0.02f / Time::FixedStep, 1e-3f);
    // It touched the crate, never the ground it slides along.
    const ContactLog& log = ContactsOf(pusher);
    EXPECT_GE(log.Count(ContactLog::Entry::Enter), 1);
    for (const ContactLog::Entry& e : log.entries)
        EXPECT_EQ(e.other, "crate");
}

TEST_F(RigidbodyTest, SwitchingToKinematicHoldsTheBodyAndBackLetsItFall)
{
    GameObject& ground = Ground();
    GameObject& crate = Make("crate");
    crate.Transform().SetPosition({ 0, 0.5f, 0 });
    auto& body = crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    RunFrames(10);
    ASSERT_EQ(ContactsOf(ground).Count(ContactLog::Entry::Enter), 1);

    // Kinematic against static reports nothing, even where it rests: the contact ends.
    body.SetIsKinematic(true);
    RunFrames(3);
    const std::size_t heard = ContactsOf(ground).entries.size();
    EXPECT_EQ(ContactsOf(ground).entries.back().kind, ContactLog::Entry::Exit);
    // Held in the air: no falling, no contact.
    crate.Transform().SetPosition({ 0, 3, 0 });
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(crate.Transform().Position().y, 3.0f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
    crate.Transform().SetPosition({ 0, 0.5f, 0 });
    RunSeconds(0.5f);
    EXPECT_EQ(ContactsOf(ground).entries.size(), heard);

    body.SetIsKinematic(false);
    crate.Transform().SetPosition({ 0, 5, 0 });
    RunSeconds(1.5f);
    EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(ContactsOf(ground).Count(ContactLog::Entry::Enter), 2);
}

TEST_F(RigidbodyTest, FastBodyDoesNotTunnelThroughAThinWall)
{
    GameObject& wall = Wall(5.0f);
    GameObject& bullet = Make("bullet");
    bullet.Transform().SetPosition({ 0, 1.5f, 0 });
    auto& body = bullet.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    bullet.AddComponent<SphereCollider>().SetRadius(0.3f);
    body.SetVelocity({ 60, 0, 0 }); // 1.2 m per step against a 0.2 m wall

    RunSeconds(0.5f);

    EXPECT_LT(bullet.Transform().Position().x, 5.0f);
    EXPECT_GE(ContactsOf(wall).Count(ContactLog::Entry::Enter), 1);
}

TEST_F(RigidbodyTest, ChildColliderMovesWithItsBodyAndKeepsItsOffset)
{
    Ground();
    GameObject& cart = Make("cart");
    cart.Transform().SetPosition({ 0, 1.0f, 0 });
    cart.AddComponent<Rigidbody>().SetRotationLocks({ true, true, true });
    cart.AddComponent<BoxCollider>();
    // An outrigger 2 m to the side hanging lower than the cart's own box: the cart comes to
    // rest on it, its own box 0.25 m clear of the ground.
    GameObject& outrigger = Make("outrigger", &cart);
    outrigger.Transform().SetLocalPosition({ 2, -0.5f, 0 });
    outrigger.AddComponent<BoxCollider>().SetSize({ 1, 0.5f, 1 });

    RunSeconds(1.5f);

    EXPECT_EQ(outrigger.GetComponent<Collider>()->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
    EXPECT_NEAR(cart.Transform().Position().y, 0.75f, 0.02f);
    EXPECT_NEAR(outrigger.Transform().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(outrigger.Transform().Position().x, 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, SolidChildTurnedOnItsBodyIsFollowed)
{
    // A barrier arm on a body, first along x; a sensor on the z axis only meets it once the
    // arm has been swung round to z (a door or boom turning on a vehicle).
    GameObject& sensor = StaticBox("sensor", { 0, 0, 1.8f }, { 0.4f, 0.4f, 0.4f }, true);
    GameObject& post = Ball("post", { 0, 0, 0 }, 0.2f);
    GameObject& arm = Make("arm", &post);
    arm.AddComponent<BoxCollider>().SetSize({ 4.0f, 0.2f, 0.2f });
    RunFrames(5);
    ASSERT_TRUE(TriggersOf(sensor).entries.empty());

    arm.Transform().SetLocalRotation(Math::Euler(0, 90, 0));
    RunFrames(3);
    ASSERT_EQ(TriggersOf(sensor).Enters("arm"), 1);
    EXPECT_EQ(TriggersOf(post).Enters("sensor"), 1) << "heard on the body's object too";
}

// The paramedic getting out of the car: its object comes back on where it was sent, with its
// body and its trigger. Both come back from where they were parked in Bullet, not made anew,
// and play goes on as with a body that never left.
TEST_F(RigidbodyTest, ABodySwitchedOffAndOnAgainIsNotInsertedAgainAndMeetsWhatItMetBefore)
{
    GameObject& ground = Ground();
    GameObject& zone = StaticBox("zone", { 0, 1, 0 }, { 4, 2, 4 }, true);
    GameObject& paramedic = Paramedic({ 0, 0, 0 });
    GameObject& sensor = Make("sensor", &paramedic);
    sensor.AddComponent<SphereCollider>().SetRadius(0.6f);
    sensor.GetComponent<SphereCollider>()->SetIsTrigger(true);
    sensor.AddComponent<TriggerLog>();
    RunSeconds(0.5f);
    ASSERT_EQ(ContactsOf(ground).Count(ContactLog::Entry::Enter), 1);
    ASSERT_EQ(TriggersOf(zone).Enters("paramedic"), 1);
    ASSERT_EQ(TriggersOf(zone).Enters("sensor"), 1);
    const std::size_t inserted = engine.Physics().InsertionCount();
    const std::size_t bodies = engine.Physics().BodyCount();
    const std::size_t colliders = engine.Physics().ColliderCount();

    for (int round = 1; round <= 3; ++round) {
        paramedic.SetActive(false);
        EXPECT_EQ(engine.Physics().BodyCount(), bodies - 1);
        EXPECT_EQ(engine.Physics().ColliderCount(), colliders - 2);
        RunSeconds(0.5f);
        // Gone: no contact goes on, and nothing it left is said to have ended.
        const int staysBefore = ContactsOf(ground).Count(ContactLog::Entry::Stay);
        RunFrames(5);
        EXPECT_EQ(ContactsOf(ground).Count(ContactLog::Entry::Stay), staysBefore);
        EXPECT_EQ(TriggersOf(zone).Exits(), 0);

        // Back a metre to the side, inside the zone still.
        paramedic.Transform().SetPosition({ 1.0f * static_cast<float>(round % 2), 0.9f, 0 });
        paramedic.SetActive(true);
        RunSeconds(0.5f);
        EXPECT_EQ(engine.Physics().InsertionCount(), inserted) << "round " << round;
        EXPECT_EQ(engine.Physics().BodyCount(), bodies);
        EXPECT_EQ(engine.Physics().ColliderCount(), colliders);
        EXPECT_EQ(ContactsOf(ground).Count(ContactLog::Entry::Enter), 1 + round) << "round " << round;
        EXPECT_EQ(TriggersOf(zone).Enters("paramedic"), 1 + round);
        EXPECT_EQ(TriggersOf(zone).Enters("sensor"), 1 + round);
        // It stands on the ground where it was put, neither fallen nor flung.
        EXPECT_NEAR(paramedic.Transform().Position().y, 0.9f, 0.05f);
        EXPECT_NEAR(paramedic.Transform().Position().x, 1.0f * static_cast<float>(round % 2), 0.05f);
        EXPECT_NEAR(BodyOf(paramedic).Velocity().y, 0.0f, 0.05f);
    }

    // It still walks, and walks out of the zone, which says so once for each part.
    paramedic.GetComponent<Walker>()->direction = { 1, 0, 0 };
    paramedic.GetComponent<Walker>()->speed = 4.0f;
    RunSeconds(2.0f);
    EXPECT_GT(paramedic.Transform().Position().x, 5.0f);
    EXPECT_EQ(TriggersOf(zone).Exits(), 2);
}

} // namespace
