// Box colliders resized in the world, through real Bullet overlaps.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

class BoxColliderTest : public PhysicsFixture { };

TEST_F(BoxColliderTest, ResizingATriggerKeepsItsOverlapsAndFindsNewOnes)
{
    // The zone covers x from -1 to 1, so it holds near but not far. SetSize stretches it to -3 to
    // 3, which reaches the centre of far.
    GameObject& zone = StaticBox("zone", { 0, 0, 0 }, { 2, 2, 2 }, true);
    GameObject& near = Ball("near", { 0, 0, 0 });
    GameObject& far = Ball("far", { 3, 0, 0 });
    RunFrames(3);
    ASSERT_EQ(TriggersOf(zone).Enters(), 1);

    zone.GetComponent<BoxCollider>()->SetSize({ 6, 2, 2 });
    RunFrames(3);
    // Enter counts add up from the start, so 1 also means that the resize did not report near a
    // second time.
    EXPECT_EQ(TriggersOf(zone).Enters("near"), 1) << "a resize is not a leave";
    EXPECT_EQ(TriggersOf(zone).Enters("far"), 1);
    EXPECT_EQ(TriggersOf(near).Exits() + TriggersOf(far).Exits(), 0);
}

} // namespace
