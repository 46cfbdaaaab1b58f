// Walking by the joystick on real ground and wall contacts: the speed along the ground, facing
// the way it walks, stopping at once, standing still under StopMovement, and sliding along a
// building without passing through it; the mover's share of the last contact surface.
#include "WalkingScene.h"

#include <cmath>

namespace Orv::Wardhopper::Testing {
namespace {

using CharacterMovementTest = WalkingScene;

TEST_F(CharacterMovementTest, WalksAtOnePointZeroOneTimesSpeedAlongTheJoystickAndFacesIt)
{
    ASSERT_FLOAT_EQ(p.movement->Speed(), 5.0f);
    Hold({ 0.0f, 1.0f });
    touch.Frames(10);
    const Kiln::Vector3 from = At();
    const int stepsBefore = counter->steps;
    touch.Frames(45);
    const Kiln::Vector3 to = At();
    const float seconds = static_cast<float>(counter->steps - stepsBefore) * engine.Time().FixedDeltaTime();
    EXPECT_NEAR((to.z - from.z) / seconds, 5.05f, 0.02f);
    EXPECT_NEAR(to.x, from.x, 0.001f);
    EXPECT_NEAR(to.y, 0.0f, 0.02f) << "stays on the ground";
    const Kiln::Vector3 forward = p.root->Transform().Forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    // On flat ground the last contact is the ground's, straight up: nothing of the walk is lost.
    EXPECT_NEAR(p.mover->Normal().y, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(p.mover->DeltaMovement()), 1.01f * 5.0f * engine.Time().FixedDeltaTime(), 1e-4f);
}

TEST_F(CharacterMovementTest, ReleasingStopsWithinTheNextStepFacingTheLastDirection)
{
    Hold({ 1.0f, 0.0f });
    touch.Frames(20);
    ASSERT_GT(At().x, 1.0f);
    Release();
    // The frame of the release reads zero; its steps and every later one stand still.
    const Kiln::Vector3 stopped = At();
    touch.Frames(30);
    EXPECT_NEAR(At().x, stopped.x, 0.01f) << "no deceleration, no drift";
    EXPECT_NEAR(At().z, stopped.z, 0.01f);
    EXPECT_NEAR(p.root->Transform().Forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(p.movement->Direction(), Kiln::Vector3(0.0f));
}

TEST_F(CharacterMovementTest, StopMovementStandsStillAndIdlesEveryStepWhileTheJoystickIsStillDrawn)
{
    int idles = 0;
    int runs = 0;
    p.movement->StartIdle.Subscribe([&] { ++idles; });
    p.movement->StartRun.Subscribe([&] { ++runs; });
    p.movement->SetStopMovement(true);
    const Kiln::Quaternion facing = p.root->Transform().Rotation();
    const Kiln::Vector3 from = At();
    const int stepsBefore = counter->steps;
    Hold({ -1.0f, 1.0f });
    touch.Frames(40);
    EXPECT_NEAR(glm::length(At() - from), 0.0f, 0.01f);
    EXPECT_GT(std::abs(glm::dot(p.root->Transform().Rotation(), facing)), 0.99999f) << "turned";
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(idles, counter->steps - stepsBefore) << "StartIdle in every physics step";
    EXPECT_TRUE(joystick->TouchPadCircle()->Object().ActiveSelf()) << "the joystick is still read and drawn";
    EXPECT_TRUE(joystick->TouchPadStick()->Object().ActiveSelf());

    // Let go of the hold: the same finger walks at once.
    p.movement->SetStopMovement(false);
    touch.Frames(10);
    EXPECT_GT(runs, 0);
    EXPECT_LT(At().x, from.x - 0.5f);
}

TEST_F(CharacterMovementTest, SlidesAlongABuildingAndNeverPassesThroughIt)
{
    // Up and to the right: into the building's south face at 45 degrees.
    Hold({ 1.0f, 1.0f });
    const float radius = ParamedicTuning {}.bodyRadius;
    float maxZ = -1e9f;
    for (int i = 0; i < 150; ++i) {
        touch.Frames(1);
        maxZ = std::max(maxZ, At().z);
    }
    EXPECT_LT(maxZ, WallFace - radius + 0.05f) << "went into the building";
    EXPECT_GT(maxZ, WallFace - radius - 0.05f) << "never reached it";
    // Along the face, the walk keeps its sideways part: 1.01 x 5 x cos 45 degrees.
    const Kiln::Vector3 from = At();
    const int stepsBefore = counter->steps;
    touch.Frames(30);
    const float seconds = static_cast<float>(counter->steps - stepsBefore) * engine.Time().FixedDeltaTime();
    EXPECT_NEAR((At().x - from.x) / seconds, 1.01f * 5.0f * std::sqrt(0.5f), 0.15f);
    EXPECT_NEAR(At().z, from.z, 0.02f);
    EXPECT_GT(p.root->Transform().Up().y, 0.999f) << "tipped over";
}

// Floating just above the ground with gravity off, the building is the only contact.
class CharacterMovementWallTest : public WalkingScene {
protected:
    void SetUp() override
    {
        ParamedicTuning tuning;
        tuning.useGravity = false;
        Build(tuning, { 0.0f, 0.05f, 3.0f });
    }
};

TEST_F(CharacterMovementWallTest, OnlyAOneHundredthOfTheWalkPushesIntoAWallMetHeadOn)
{
    EXPECT_EQ(p.mover->Normal(), Kiln::Vector3(0.0f)) << "no contact yet";
    Hold({ 0.0f, 1.0f });
    touch.Frames(2);
    const float step = engine.Time().FixedDeltaTime();
    // Before the first contact the direction is used as 1.01 x direction.
    EXPECT_NEAR(p.mover->DeltaMovement().z, 1.01f * 5.0f * step, 1e-4f);
    touch.Frames(60);
    const Kiln::Vector3 normal = p.mover->Normal();
    EXPECT_NEAR(normal.z, -1.0f, 1e-3f) << "the wall's normal points back at the paramedic";
    EXPECT_NEAR(p.mover->DeltaMovement().z, 0.01f * 5.0f * step, 1e-4f);
    EXPECT_NEAR(p.mover->DeltaMovement().x, 0.0f, 1e-4f);
    EXPECT_LT(At().z, WallFace - ParamedicTuning {}.bodyRadius + 0.05f);
}

} // namespace
} // namespace Orv::Wardhopper::Testing
