// Colliders joining and leaving the world, changing kind, following their object's scale and
// centre, and finding their body, through real Bullet steps.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class ColliderTest : public PhysicsFixture { };

TEST_F(ColliderTest, SwitchingOffEndsSilentlyAndSwitchingOnEntersAgain)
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
        ASSERT_EQ(TriggersOf(zone).Enters(), 1);

        test.flip(zone, ball, false);
        RunFrames(5);
        EXPECT_EQ(TriggersOf(zone).Exits(), 0);
        EXPECT_EQ(TriggersOf(ball).Exits(), 0);
        EXPECT_EQ(TriggersOf(zone).Enters(), 1);

        test.flip(zone, ball, true);
        RunFrames(5);
        // A ball whose body alone went off rests inside the zone as a static collider:
        // static against static reports nothing; its body coming back reports it again.
        EXPECT_EQ(TriggersOf(zone).Enters(), 2);
        EXPECT_EQ(TriggersOf(ball).Enters(), 2);
        EXPECT_EQ(TriggersOf(zone).Exits(), 0);

        zone.SetActive(false);
        ball.SetActive(false);
    }
}

TEST_F(ColliderTest, TurningASolidColliderIntoATriggerDropsItThroughTheGround)
{
    class Both : public ContactLog {
    public:
        int triggerEnters = 0;
        void OnTriggerEnter(Collider&) override { ++triggerEnters; }
    };
    Ground();
    GameObject& crate = Make("crate");
    crate.Transform().SetPosition({ 0, 0.5f, 0 });
    crate.AddComponent<Rigidbody>();
    auto& box = crate.AddComponent<BoxCollider>();
    Both& log = crate.AddComponent<Both>();
    RunFrames(10);
    ASSERT_EQ(log.Count(ContactLog::Entry::Enter), 1);

    box.SetIsTrigger(true);
    RunSeconds(1.0f);

    EXPECT_LT(crate.Transform().Position().y, -2.0f);
    EXPECT_EQ(log.Count(ContactLog::Entry::Exit), 0) << "a collider changing kind leaves silently";
    EXPECT_EQ(log.triggerEnters, 1) << "and finds the ground again, now as a trigger";
}

TEST_F(ColliderTest, ColliderAddedBeforeItsBodyStillMovesWithIt)
{
    GameObject& ball = Make("ball");
    ball.AddComponent<SphereCollider>(); // joins at once, as a static collider
    ball.AddComponent<Rigidbody>().SetUseGravity(false);
    RunFrames(1);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), ball.GetComponent<Rigidbody>());

    // Its body switched off alone, the collider stays in the world as a static one.
    ball.GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_TRUE(ball.GetComponent<Collider>()->IsInWorld());
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    ball.GetComponent<Rigidbody>()->SetEnabled(true);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), ball.GetComponent<Rigidbody>());
    EXPECT_EQ(engine.Physics().ColliderCount(), 1u);
    EXPECT_EQ(engine.Physics().BodyCount(), 1u);
}

TEST_F(ColliderTest, ObjectScaleAndCentreShapeTheTrigger)
{
    // A unit box scaled to 4 m wide, its centre half a local unit (2 m) to +x: x in [0, 4].
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 1, 1, 1 }, true);
    zone.Transform().SetLocalScale({ 4, 2, 2 });
    zone.GetComponent<BoxCollider>()->SetCenter({ 0.5f, 0, 0 });
    GameObject& ball = Ball("ball", { -3, 0, 0 }, 0.25f);
    BodyOf(ball).SetVelocity({ 1, 0, 0 });

    RunSeconds(8.0f);

    const TriggerLog& log = TriggersOf(zone);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_NEAR(log.entries[0].otherX, -0.25f, 2.0f * Time::FixedStep + 1e-3f);
    EXPECT_NEAR(log.entries[1].otherX, 4.25f, 2.0f * Time::FixedStep + 1e-3f);
}

} // namespace
