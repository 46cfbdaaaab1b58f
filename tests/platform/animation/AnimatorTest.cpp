// The animation controller's rules: states per layer, asking for the running state leaves it
// running, changes cross-fade from what was shown, layers weigh over the base, unknown names are
// ignored with a warning, and poses land on the named child transforms.
#include "support/EngineFixture.h"

#include "animation/Animator.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <cmath>
#include <string>

namespace Kiln::Testing {
namespace {

constexpr float Eps = 1e-4f;

// Angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b)
{
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return 2.0f * std::acos(d) * Math::Rad2Deg;
}

int WarningCount(const RecordingLogSink& log)
{
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.level == LogLevel::Warning;
    return n;
}

// Asks for a state every physics step, as the game's movement listeners do.
class EveryStepPlayer : public Component {
public:
    EveryStepPlayer(Animator& animator, std::string state)
        : _animator(&animator)
        , _state(std::move(state))
    {
    }
    void FixedUpdate() override { _animator->Play(_state); }

private:
    Animator* _animator;
    std::string _state;
};

// A small figure: Body > Hips > ArmL, Body > Head. Head rests at (0, 1.6, 0).
// Layer 0: "Idle" (head up by 0.1), "Run" (head up by its time), "Duck" (head down by 0.5).
// Layer 1: "Carry" turns the arm by -90 about x and leaves the head alone.
class Animator : public EngineFixture {
protected:
    void BuildFigure(bool withLayer = true)
    {
        scene->Build([&] {
            body = &Make("Body");
            GameObject& hips = Make("Hips", body);
            arm = &Make("ArmL", &hips);
            head = &Make("Head", body);
            head->Transform().SetLocalPosition({ 0.0f, 1.6f, 0.0f });
            arm->Transform().SetLocalRotation(Math::Euler(0.0f, 0.0f, 10.0f));
            animator = &body->AddComponent<Kiln::Animator>();
            headBone = animator->AddBone("Head");
            armBone = animator->AddBone("ArmL");
            animator->AddState("Idle", 0, [this](float, Pose& pose) { pose.Bone(headBone).position.y = 0.1f; });
            animator->AddState("Run", 0, [this](float t, Pose& pose) { pose.Bone(headBone).position.y = t; });
            animator->AddState("Duck", 0, [this](float, Pose& pose) { pose.Bone(headBone).position.y = -0.5f; });
            if (withLayer)
                animator->AddState("Carry", 1,
                    [this](float, Pose& pose) { pose.Bone(armBone).rotation = Math::Euler(-90.0f, 0.0f, 0.0f); });
        });
    }

    float HeadY() const { return head->Transform().LocalPosition().y; }

    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    GameObject* head = nullptr;
    Kiln::Animator* animator = nullptr;
    int headBone = -1;
    int armBone = -1;
};

TEST_F(Animator, PosesLandOnNamedChildrenOverTheirRestPose)
{
    BuildFigure();
    // Found by name at any depth, before the first frame is drawn.
    EXPECT_EQ(animator->BoneTransform(headBone), &head->Transform());
    EXPECT_EQ(animator->BoneTransform(armBone), &arm->Transform());
    EXPECT_EQ(animator->CurrentState(0), "Idle");
    EXPECT_NEAR(HeadY(), 1.7f, Eps);

    RunFrames(3);
    EXPECT_NEAR(HeadY(), 1.7f, Eps);
    // The arm is not posed by the base layer and the carrying layer weighs 0: it keeps its rest.
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), Math::Euler(0.0f, 0.0f, 10.0f)), 0.01f);
    EXPECT_EQ(WarningCount(log), 0);
}

TEST_F(Animator, MissingBoneIsReportedAndTheRestStillMove)
{
    scene->Build([&] {
        body = &Make("Body");
        head = &Make("Head", body);
        animator = &body->AddComponent<Kiln::Animator>();
        const int tail = animator->AddBone("Tail");
        headBone = animator->AddBone("Head");
        animator->AddState("Idle", 0, [this, tail](float, Pose& pose) {
            pose.Bone(tail).position.y = 3.0f;
            pose.Bone(headBone).position.y = 0.25f;
        });
    });
    RunFrames(1);
    EXPECT_EQ(WarningCount(log), 1);
    EXPECT_TRUE(log.Contains("Tail"));
    EXPECT_NEAR(HeadY(), 0.25f, Eps);
}

TEST_F(Animator, PlayingTheRunningStateLeavesItRunning)
{
    BuildFigure();
    animator->SetBlendDuration(0.0f);
    animator->Play("Run");
    RunFrames(30);
    EXPECT_NEAR(animator->StateTime(0), 0.5f, 1e-3f);

    // The movement code asks for "Run" every physics step; the state's clock must not restart.
    body->AddComponent<EveryStepPlayer>(*animator, "Run");
    RunFrames(30);
    EXPECT_EQ(animator->CurrentState(0), "Run");
    EXPECT_NEAR(animator->StateTime(0), 1.0f, 1e-3f);
    EXPECT_NEAR(HeadY(), 1.6f + 1.0f, 1e-3f);

    // A different state does start from zero.
    animator->Play("Idle");
    EXPECT_EQ(animator->CurrentState(0), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(0), 0.0f);
}

TEST_F(Animator, ChangeBlendsFromTheOldPose)
{
    BuildFigure();
    RunFrames(2);
    animator->Play("Duck"); // head from +0.1 to -0.5 over the default 0.15 s
    EXPECT_NEAR(animator->BlendDuration(), 0.15f, Eps);
    RunFrames(1);
    const float oneFrame = 1.0f / 60.0f / 0.15f;
    EXPECT_NEAR(HeadY(), 1.6f + Math::Lerp(0.1f, -0.5f, oneFrame), 1e-3f);
    RunFrames(4);
    EXPECT_GT(HeadY(), 1.6f - 0.5f + 0.01f) << "still blending";
    RunFrames(5); // past 0.15 s
    EXPECT_NEAR(HeadY(), 1.6f - 0.5f, Eps);
}

TEST_F(Animator, InterruptedBlendContinuesFromWhereItWas)
{
    BuildFigure();
    RunFrames(2);
    animator->Play("Duck");
    RunFrames(4);
    const float midway = HeadY();
    animator->Play("Idle");
    RunFrames(1);
    // One frame of a fresh fade away from the shown pose: a small step, not a jump to either end.
    EXPECT_NEAR(HeadY(), midway + (1.7f - midway) / 9.0f, 1e-3f);
    RunSeconds(0.2f);
    EXPECT_NEAR(HeadY(), 1.7f, Eps);
}

TEST_F(Animator, ZeroBlendDurationSnaps)
{
    BuildFigure();
    animator->SetBlendDuration(0.0f);
    RunFrames(1);
    animator->Play("Duck");
    RunFrames(1);
    EXPECT_NEAR(HeadY(), 1.1f, Eps);
}

TEST_F(Animator, LayerWeightBlendsTheLayerOverTheBase)
{
    BuildFigure();
    const Quaternion rest = Math::Euler(0.0f, 0.0f, 10.0f);
    const Quaternion carried = rest * Math::Euler(-90.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 0.0f);
    EXPECT_EQ(animator->CurrentState(1), "Carry");

    RunFrames(5);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), rest), 0.01f) << "weight 0 leaves the base pose";

    animator->SetLayerWeight(1, 1.0f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 1.0f);
    RunFrames(1);
    const float easing = AngleBetween(arm->Transform().LocalRotation(), rest);
    EXPECT_GT(easing, 1.0f);
    EXPECT_LT(easing, 89.0f) << "the layer eases in rather than snapping";
    RunSeconds(0.2f);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), carried), 0.01f);
    // The layer poses only the arm: the base layer still owns the head.
    EXPECT_NEAR(HeadY(), 1.7f, Eps);

    animator->SetLayerWeight(1, 0.5f);
    RunSeconds(0.2f);
    EXPECT_NEAR(AngleBetween(arm->Transform().LocalRotation(), rest), 45.0f, 0.05f);

    animator->SetLayerWeight(1, 0.0f);
    RunSeconds(0.2f);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), rest), 0.01f);
}

TEST_F(Animator, LayerWeightIsClampedAndBadLayersAreRefused)
{
    BuildFigure();
    struct Case {
        float set;
        float read;
    };
    for (const Case c : { Case { 2.0f, 1.0f }, Case { -1.0f, 0.0f }, Case { 0.25f, 0.25f } }) {
        animator->SetLayerWeight(1, c.set);
        EXPECT_FLOAT_EQ(animator->LayerWeight(1), c.read) << "set " << c.set;
    }
    EXPECT_EQ(WarningCount(log), 0);
    animator->SetLayerWeight(Kiln::Animator::MaxLayers, 1.0f);
    EXPECT_EQ(WarningCount(log), 1);
    EXPECT_FLOAT_EQ(animator->LayerWeight(Kiln::Animator::MaxLayers), 0.0f);
}

TEST_F(Animator, PlaySelectsTheLayerThatHoldsTheState)
{
    BuildFigure();
    animator->AddState("Wave", 1, [](float, Pose&) {});
    animator->Play("Wave");
    EXPECT_EQ(animator->CurrentState(1), "Wave");
    EXPECT_EQ(animator->CurrentState(0), "Idle");
    animator->Play("Carry", 1);
    EXPECT_EQ(animator->CurrentState(1), "Carry");
    EXPECT_EQ(WarningCount(log), 0);

    // Named on the wrong layer: not there, so ignored.
    animator->Play("Carry", 0);
    EXPECT_EQ(animator->CurrentState(0), "Idle");
    EXPECT_EQ(WarningCount(log), 1);
}

TEST_F(Animator, UnknownStateIsIgnoredWithOneWarning)
{
    BuildFigure();
    animator->Play("Run");
    RunFrames(10);
    const float before = animator->StateTime(0);
    for (int i = 0; i < 5; ++i)
        animator->Play("Jump");
    EXPECT_EQ(animator->CurrentState(0), "Run");
    EXPECT_FLOAT_EQ(animator->StateTime(0), before);
    EXPECT_EQ(WarningCount(log), 1);
    EXPECT_TRUE(log.Contains("Jump"));
    animator->Play("Fly");
    EXPECT_EQ(WarningCount(log), 2) << "each unknown name is reported once";
}

TEST_F(Animator, SwitchedBackOnItStartsFromTheDefaultState)
{
    BuildFigure();
    animator->Play("Duck");
    animator->SetLayerWeight(1, 1.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(HeadY(), 1.1f, Eps);

    body->SetActive(false);
    body->SetActive(true);
    // Applied at once, so the first frame shown is already the default pose.
    EXPECT_EQ(animator->CurrentState(0), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(0), 0.0f);
    EXPECT_NEAR(HeadY(), 1.7f, Eps);
    // A weight set by the game is the game's: it stays as set.
    EXPECT_FLOAT_EQ(animator->LayerWeight(1), 1.0f);
}

TEST_F(Animator, OnlyTheStateItsFunctionPosesAreTouched)
{
    // A state that leaves a bone unposed hands it back to the rest pose through the fade.
    BuildFigure(false);
    animator->AddState("Still", 0, [](float, Pose&) {});
    RunFrames(1);
    EXPECT_NEAR(HeadY(), 1.7f, Eps);
    animator->Play("Still");
    RunSeconds(0.1f);
    EXPECT_GT(HeadY(), 1.6f + Eps);
    RunSeconds(0.1f);
    EXPECT_NEAR(HeadY(), 1.6f, Eps);
}

TEST_F(Animator, BonesLeftOutByTheNextStateAndTurnsHeldThenChangedShowAtOnce)
{
    // Poses keep only the bones they touch and held turns are not worked out again: a bone the
    // new state leaves out must still go back to rest, and a held turn that changes must show.
    BuildFigure(false);
    animator->SetBlendDuration(0.0f);
    float armTurn = -90.0f;
    animator->AddState("Reach", 0, [this, &armTurn](float, Pose& pose) {
        pose.Bone(headBone).position.y = 0.2f;
        pose.Bone(armBone).rotation = Math::Euler(armTurn, 0.0f, 0.0f);
    });
    const Quaternion armRest = Math::Euler(0.0f, 0.0f, 10.0f);
    animator->Play("Reach");
    RunFrames(3);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), armRest * Math::Euler(-90.0f, 0.0f, 0.0f)), 0.01f);
    armTurn = -45.0f;
    RunFrames(1);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), armRest * Math::Euler(-45.0f, 0.0f, 0.0f)), 0.01f);

    animator->Play("Duck");
    RunFrames(1);
    EXPECT_NEAR(HeadY(), 1.1f, Eps);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), armRest), 0.01f);

    // Back and forth: the arm follows each time.
    animator->Play("Reach");
    RunFrames(1);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), armRest * Math::Euler(-45.0f, 0.0f, 0.0f)), 0.01f);
    animator->Play("Idle");
    RunFrames(1);
    EXPECT_LT(AngleBetween(arm->Transform().LocalRotation(), armRest), 0.01f);
}

TEST_F(Animator, BonesTurnedAlikeThenApartEachShowTheirOwnTurn)
{
    // Bones posed alike share the work of their turns, as a car's tyres do; one that turns on its
    // own must show its own turn, and the other keep its.
    const Quaternion rest = Math::Euler(0.0f, 0.0f, 90.0f);
    GameObject* wheels[2] {};
    float turns[2] { 30.0f, 30.0f };
    scene->Build([&] {
        GameObject& car = Make("Car");
        for (int i = 0; i < 2; ++i) {
            wheels[i] = &Make(i == 0 ? "Left" : "Right", &car);
            wheels[i]->Transform().SetLocalRotation(rest);
        }
        Kiln::Animator& roller = car.AddComponent<Kiln::Animator>();
        const int left = roller.AddBone("Left"), right = roller.AddBone("Right");
        roller.AddState("Roll", 0, [&turns, left, right](float, Pose& pose) {
            pose.Bone(left).rotation = Math::Euler(0.0f, turns[0], 0.0f);
            pose.Bone(right).rotation = Math::Euler(0.0f, turns[1], 0.0f);
        });
    });
    // Degrees: float acos near 1 alone is off by some hundredths.
    constexpr float Near = 0.1f;
    struct Turns {
        float left, right;
    };
    for (const Turns step : { Turns { 30.0f, 30.0f }, Turns { 30.0f, 75.0f }, Turns { 75.0f, 75.0f },
             Turns { -20.0f, 75.0f }, Turns { -20.0f, -20.0f } }) {
        turns[0] = step.left;
        turns[1] = step.right;
        RunFrames(1);
        EXPECT_LT(AngleBetween(wheels[0]->Transform().LocalRotation(), rest * Math::Euler(0.0f, step.left, 0.0f)), Near)
            << step.left << " / " << step.right;
        EXPECT_LT(
            AngleBetween(wheels[1]->Transform().LocalRotation(), rest * Math::Euler(0.0f, step.right, 0.0f)), Near)
            << step.left << " / " << step.right;
    }
}

} // namespace
} // namespace Kiln::Testing
