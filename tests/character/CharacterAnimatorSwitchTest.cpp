// The paramedic's animator follows its running and carrying: "Run" while the joystick walks it
// and "Idle" when it stands, the carrying layer on with a stacked patient (arms up), off when a
// pick-up is abandoned or a hand-over starts, through real patient and receive-zone contacts.
#include "WalkingScene.h"

#include "animation/Animator.h"
#include "character/CharacterAnimatorSwitch.h"
#include "patients/StackerScene.h"

namespace Orv::Wardhopper::Testing {
namespace {

using CharacterAnimatorSwitchRunning = WalkingScene;

TEST_F(CharacterAnimatorSwitchRunning, RunsWhileWalkingWithoutRestartingAndIdlesWhenStanding)
{
    Kiln::Animator& animator = *p.animator;
    EXPECT_EQ(animator.CurrentState(0), "Idle");
    Hold({ 0.0f, 1.0f });
    touch.Frames(3);
    ASSERT_EQ(animator.CurrentState(0), "Run");
    // Asked for in every step, it keeps running from where it is.
    float last = animator.StateTime(0);
    for (int i = 0; i < 20; ++i) {
        touch.Frames(1);
        ASSERT_EQ(animator.CurrentState(0), "Run");
        ASSERT_GT(animator.StateTime(0), last);
        last = animator.StateTime(0);
    }
    Release();
    touch.Frames(1);
    EXPECT_EQ(animator.CurrentState(0), "Idle");
}

class CharacterAnimatorSwitchCarrying : public StackerScene {
protected:
    float CarryWeight() const { return paramedicParts.animator->LayerWeight(CharacterAnimatorSwitch::CarryingLayer); }
    // The arm hangs below its shoulder pivot; raised, the pivot's down points up.
    float ArmDownY() const { return -paramedic->FindChild("ArmLeft")->Transform().Up().y; }
    void StackOne()
    {
        LayPatientAtParamedic();
        RunSeconds(WaitTime + 0.1f);
    }
};

TEST_F(CharacterAnimatorSwitchCarrying, CarryingLayerFollowsStackingAbandoningAndHandingOver)
{
    EXPECT_EQ(CarryWeight(), 0.0f);
    EXPECT_LT(ArmDownY(), -0.9f) << "arms hang at rest";
    StackOne();
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(CarryWeight(), 1.0f);
    RunSeconds(0.3f);
    EXPECT_GT(ArmDownY(), 0.9f) << "the carrying pose puts the arms up";

    // A second pick-up abandoned halfway: off, though one patient is still on the back.
    LayPatientAtParamedic();
    RunSeconds(WaitTime * 0.5f);
    WalkTo(paramedic->Transform().Position() + Kiln::Vector3 { -4.0f, 0.0f, 0.0f });
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(CarryWeight(), 0.0f);

    StackOne();
    ASSERT_EQ(stacker->Patients().size(), 2u);
    EXPECT_EQ(CarryWeight(), 1.0f);

    // Into the receive zone: the hand-over starts and the arms come down.
    WalkTo(zone->Transform().Position() * Kiln::Vector3 { 1.0f, 0.0f, 1.0f });
    EXPECT_EQ(CarryWeight(), 0.0f);
    RunSeconds(0.3f);
    EXPECT_LT(ArmDownY(), -0.9f);
}

TEST_F(CharacterAnimatorSwitchCarrying, SwitchedOffItNoLongerListens)
{
    paramedicParts.animatorSwitch->SetEnabled(false);
    StackOne();
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(CarryWeight(), 0.0f);
    paramedicParts.animatorSwitch->SetEnabled(true);
    StackOne();
    EXPECT_EQ(CarryWeight(), 1.0f);
}

} // namespace
} // namespace Orv::Wardhopper::Testing
