// The camera rig: the camera hangs under the paramedic's pivot from the first frame, moves to the
// ambulance's pivot at once, comes back unchanged, and the paramedic's pivot follows the
// paramedic's position without turning with it.
#include "WalkingScene.h"

#include "city/models/AmbulanceBuilder.h"

namespace Orv::Wardhopper::Testing {
namespace {

// Checks how the camera passes between two pivots, the paramedic's and the ambulance's, by
// becoming a child of the pivot with its local pose kept, and how the paramedic's pivot keeps its
// distance from the paramedic. WalkingScene supplies the scene, the rig and the paramedic's parts.
// The first fixture adds a car and runs one frame before each test; the second builds with a
// raised pivot to measure the follower's offset.
class CameraRigTest : public WalkingScene {
protected:
    void SetUp() override
    {
        // The base comes first: the car is built into its scene.
        WalkingScene::SetUp();
        scene->Build([&] {
            car = BuildAmbulance(*scene, { 10.0f, 0.0f, -10.0f }, Kiln::Math::Euler(0.0f, 90.0f, 0.0f), {});
        });
        RunFrames(1);
    }

    Kiln::GameObject& CameraObject() const { return camera->Object(); }
    float Distance(const Kiln::Vector3& a, const Kiln::Vector3& b) const { return glm::length(a - b); }

    AmbulanceParts car;
};

TEST_F(CameraRigTest, CameraStandsOnTheParamedicsPivotFromTheFirstFrame)
{
    EXPECT_EQ(rig->Camera(), camera);
    EXPECT_EQ(CameraObject().Parent(), p.cameraPivot);
    EXPECT_EQ(CameraObject().Transform().LocalPosition(), Kiln::Vector3(0.0f));
    EXPECT_LT(Distance(CameraObject().Transform().Position(), p.cameraPivot->Transform().Position()), 1e-4f);
    // Looking down at the paramedic from above and behind.
    EXPECT_LT(CameraObject().Transform().Forward().y, -0.5f);
}

TEST_F(CameraRigTest, SwitchingToTheCarIsInstantAndKeepsTheLocalPose)
{
    const Kiln::Quaternion localRotation = CameraObject().Transform().LocalRotation();
    rig->AttachCameraToCar(car.cameraPivot);
    // No frame in between: the camera is already there.
    EXPECT_EQ(CameraObject().Parent(), car.cameraPivot);
    EXPECT_LT(Distance(CameraObject().Transform().Position(), car.cameraPivot->Transform().Position()), 1e-4f);
    EXPECT_EQ(CameraObject().Transform().LocalRotation(), localRotation);
    // From then on it moves and turns with the car's pivot.
    const Kiln::Quaternion pivotRotation = car.cameraPivot->Transform().Rotation();
    // World rotation is the parent's times the local one. A quaternion and its negative are the
    // same rotation, hence the abs; a dot of 0.99999 allows about half a degree.
    EXPECT_GT(std::abs(glm::dot(CameraObject().Transform().Rotation(), pivotRotation * localRotation)), 0.99999f);
    car.root->Transform().SetPosition({ 30.0f, 0.0f, 5.0f });
    RunFrames(1);
    EXPECT_LT(Distance(CameraObject().Transform().Position(), car.cameraPivot->Transform().Position()), 1e-3f);

    rig->AttachCameraToCharacter();
    EXPECT_EQ(CameraObject().Parent(), p.cameraPivot);
    EXPECT_LT(Distance(CameraObject().Transform().Position(), p.cameraPivot->Transform().Position()), 1e-4f);
}

TEST_F(CameraRigTest, AttachingToTheCharacterTwiceChangesNothingTheSecondTime)
{
    // The pose is taken after this first call, so only what the second one does is compared.
    rig->AttachCameraToCharacter();
    const Kiln::Vector3 local = CameraObject().Transform().LocalPosition();
    const Kiln::Quaternion rotation = CameraObject().Transform().LocalRotation();
    const Kiln::Vector3 world = CameraObject().Transform().Position();
    rig->AttachCameraToCharacter();
    EXPECT_EQ(CameraObject().Parent(), p.cameraPivot);
    EXPECT_EQ(CameraObject().Transform().LocalPosition(), local);
    EXPECT_EQ(CameraObject().Transform().LocalRotation(), rotation);
    EXPECT_EQ(CameraObject().Transform().Position(), world);
}

// The follower's offset, on a pivot placed 5 units above the paramedic.
class CameraRigFollowTest : public WalkingScene {
protected:
    // Unlike CameraRigTest, this does not call the base SetUp but Build with its own tuning. The
    // start is away from the origin, so an offset lacking the paramedic's position would be 3
    // units out in x and 2 in z.
    void SetUp() override
    {
        ParamedicTuning tuning;
        tuning.cameraPivot = { 0.0f, 5.0f, 0.0f };
        Build(tuning, { -3.0f, 0.0f, -2.0f });
    }
};

TEST_F(CameraRigFollowTest, StaysFiveUnitsAboveItsTargetWhileItWalksAndTurnsAndNeverTurnsItself)
{
    EXPECT_NEAR(p.cameraFollower->Offset().y, 5.0f, 0.01f);
    EXPECT_NEAR(p.cameraFollower->Offset().x, 0.0f, 1e-4f) << "placed with the paramedic";
    EXPECT_NEAR(p.cameraFollower->Offset().z, 0.0f, 1e-4f);
    const Kiln::Quaternion own = p.cameraPivot->Transform().Rotation();
    // The measured offset and not a flat 5 is the reference: the height may be off by 0.01, which
    // the limit of 1e-4 below would not forgive.
    const Kiln::Vector3 offset = p.cameraFollower->Offset();
    for (const Kiln::Vector2 way :
        { Kiln::Vector2 { 1.0f, 0.0f }, Kiln::Vector2 { 0.0f, -1.0f }, Kiln::Vector2 { -1.0f, 1.0f } }) {
        Hold(way);
        for (int i = 0; i < 20; ++i) {
            touch.Frames(1);
            // Taken after each of the 60 frames, so a pivot trailing the paramedic by even one
            // frame would show.
            const Kiln::Vector3 gap = p.cameraPivot->Transform().Position() - p.root->Transform().Position();
            ASSERT_LT(glm::length(gap - offset), 1e-4f) << "frame " << i;
            ASSERT_EQ(p.cameraPivot->Transform().Rotation(), own) << "turned with the paramedic";
        }
    }
    // Facing the last way, (-1, 1), gives an x of about -0.71. Without a real turn the rotation
    // check above would prove nothing.
    EXPECT_LT(p.root->Transform().Forward().x, -0.5f) << "the paramedic did turn";
}

} // namespace
} // namespace Orv::Wardhopper::Testing
