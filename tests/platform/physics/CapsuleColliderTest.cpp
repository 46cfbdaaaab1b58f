// Capsule colliders along an axis other than y, through real Bullet overlaps.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class CapsuleColliderTest : public PhysicsFixture { };

TEST_F(CapsuleColliderTest, CapsuleTriggerAlongZ)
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

    // The ball touches the cap when its centre reaches z = -2.25, after 1.75 s, and ends at -1,
    // still inside. Along any other axis the zone would reach only 0.5 in z, so contact would need
    // z = -0.75 and no enter would be seen.
    RunSeconds(3.0f);
    ASSERT_EQ(TriggersOf(zone).Enters(), 1);
    EXPECT_NEAR(ball.Transform().Position().z, -1.0f, 0.05f);
    EXPECT_EQ(TriggersOf(zone).Exits(), 0);
}

} // namespace
