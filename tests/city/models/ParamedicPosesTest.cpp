// The paramedic's poses read back from its bones: standing, the run's swinging limbs, and the
// carrying layer over the run. The switch that picks poses from the walking is off, so each test
// asks for the pose it reads.
#include "animation/Animator.h"
#include "character/CharacterAnimatorSwitch.h"
#include "city/models/ParamedicBuilder.h"
#include "physics/BoxCollider.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Orv::Wardhopper {
namespace {

class ParamedicPosesTest : public Kiln::Testing::EngineFixture {
protected:
    ParamedicPosesTest()
    {
        scene->Build([&] {
            Kiln::GameObject& ground = Make("Ground");
            ground.Transform().SetPosition({ 0.0f, -0.5f, 0.0f });
            ground.AddComponent<Kiln::BoxCollider>().SetSize({ 50.0f, 1.0f, 50.0f });
            Kiln::GameObject& canvas = Make("Canvas");
            canvas.AddComponent<Kiln::Canvas>();
            parts = BuildParamedic(*scene, { nullptr, nullptr, &canvas });
        });
        RunFrames(1);
        parts.animatorSwitch->SetEnabled(false);
    }

    // Degrees a limb hanging from its joint points forward (+z) of straight down.
    float Pitch(const char* limb) const
    {
        const Kiln::Vector3 down = -parts.root->FindChild(limb)->Transform().Up();
        return std::atan2(down.z, -down.y) * Kiln::Math::Rad2Deg;
    }
    // The y of the way a limb points from its joint: -1 hanging, +1 straight up.
    float Reach(const char* limb) const { return -parts.root->FindChild(limb)->Transform().Up().y; }

    Kiln::Animator& Animator() const { return *parts.animator; }

    ParamedicParts parts;
};

TEST_F(ParamedicPosesTest, StandsWithLimbsHanging)
{
    EXPECT_EQ(Animator().CurrentState(), CharacterAnimatorSwitch::IdleState);
    RunSeconds(0.5f);
    for (const char* limb : { "ArmLeft", "ArmRight", "LegLeft", "LegRight" }) {
        EXPECT_NEAR(Pitch(limb), 0.0f, 1.0f) << limb;
        EXPECT_LT(Reach(limb), -0.97f) << limb;
    }
    EXPECT_GT(parts.root->FindChild("Torso")->Transform().Up().y, 0.999f) << "standing straight";
}

TEST_F(ParamedicPosesTest, RunSwingsLegsAgainstEachOtherAndArmsAgainstLegs)
{
    Animator().Play(CharacterAnimatorSwitch::RunState);
    RunSeconds(0.3f); // past the cross-fade from standing
    float lowest = 0.0f, highest = 0.0f;
    // One full stride and a bit.
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        const float left = Pitch("LegLeft");
        lowest = std::min(lowest, left);
        highest = std::max(highest, left);
        EXPECT_NEAR(left, -Pitch("LegRight"), 1.0f) << "frame " << frame;
        if (std::abs(left) > 10.0f) {
            EXPECT_LT(left * Pitch("ArmLeft"), 0.0f) << "the left arm swings against the left leg, frame " << frame;
        }
    }
    EXPECT_LT(lowest, -25.0f);
    EXPECT_GT(highest, 25.0f);
    // Leaning into the run.
    EXPECT_LT(parts.root->FindChild("Torso")->Transform().Forward().y, -0.1f);
}

TEST_F(ParamedicPosesTest, CarryingLayerHoldsTheArmsUpWhileTheLegsRunAndLetsGoAtWeightZero)
{
    Animator().Play(CharacterAnimatorSwitch::RunState);
    Animator().SetLayerWeight(CharacterAnimatorSwitch::CarryingLayer, 1.0f);
    RunSeconds(0.4f);
    float lowest = 0.0f, highest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        EXPECT_GT(Reach("ArmLeft"), 0.9f) << "frame " << frame;
        EXPECT_GT(Reach("ArmRight"), 0.9f) << "frame " << frame;
        lowest = std::min(lowest, Pitch("LegLeft"));
        highest = std::max(highest, Pitch("LegLeft"));
    }
    EXPECT_LT(lowest, -25.0f) << "the legs are left to the run";
    EXPECT_GT(highest, 25.0f);

    Animator().SetLayerWeight(CharacterAnimatorSwitch::CarryingLayer, 0.0f);
    RunSeconds(0.4f);
    EXPECT_LT(Reach("ArmLeft"), -0.8f) << "the arms swing low again";
}

} // namespace
} // namespace Orv::Wardhopper
