// MaxMarkerFollower: the full-stack marker shown at the paramedic's anchor when the stack fills
// (through real contacts), hidden when the stack flies into the ambulance, and following the
// paramedic only while the tutorial runs.
#include "feedback/MaxMarkerFollower.h"

#include "FeedbackScene.h"
#include "character/ObjectFollower.h"
#include "patients/PatientsStacker.h"

namespace Orv::Wardhopper::Testing {
namespace {

const Kiln::Vector3 BesideCar { -2.0f, 0.0f, 0.0f };
const Kiln::Vector3 AtBackDoor { -2.0f, 0.0f, -3.2f };

class MaxMarkerFollowerTest : public FeedbackScene {
protected:
    bool Shown() const { return markers.fullStackMarker->Object().ActiveSelf(); }
    Kiln::Vector2 MarkerAt() const { return markers.fullStackMarker->ScreenPosition(); }
    Kiln::Vector2 AnchorOnScreen() const
    {
        const Kiln::Vector3 s = camera->WorldToScreenPoint(paramedicParts.maxCapacityAnchor->Transform().Position());
        return { s.x, s.y };
    }
    // Holds the camera where it is, so the paramedic walks across the screen.
    void HoldCamera() { paramedicParts.cameraFollower->SetEnabled(false); }
    void StackOne()
    {
        LayPatient({ -10.0f, 0.0f, -10.0f });
        WalkTo({ -9.0f, 0.0f, -10.0f });
        RunSeconds(PickUpWait + 0.3f);
        ASSERT_EQ(stacker->Patients().size(), 1u);
    }
};

TEST_F(MaxMarkerFollowerTest, AFullStackShowsTheMarkerAtTheAnchorAndTheHandOverHidesIt)
{
    stacker->SetCharacterCapacity(1);
    EXPECT_FALSE(Shown());
    StackOne();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(markers.maxMarker->IsShown());
    const Kiln::Vector3 s = markers.maxMarker->InScreenPosition();
    // Shown where the anchor was when the stack filled (the camera has caught up since).
    EXPECT_GT(s.z, 0.0f);
    EXPECT_NEAR(MarkerAt().x, s.x, 0.5f);
    EXPECT_NEAR(MarkerAt().y, s.y, 0.5f);

    WalkTo(BesideCar);
    WalkTo(AtBackDoor);
    EXPECT_FALSE(Shown()) << "hidden as the stack starts flying";
    EXPECT_FALSE(markers.maxMarker->IsShown());
}

TEST_F(MaxMarkerFollowerTest, OnceTheTutorialIsCompleteTheMarkerStaysWhereItWasShown)
{
    stacker->SetCharacterCapacity(1);
    StackOne();
    HoldCamera();
    const Kiln::Vector2 shownAt = MarkerAt();
    WalkTo({ -14.0f, 0.0f, -2.0f });
    RunFrames(30);
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(MarkerAt().x, shownAt.x, 0.01f);
    EXPECT_NEAR(MarkerAt().y, shownAt.y, 0.01f);
    // It keeps projecting the anchor all the same, which has moved on the screen.
    EXPECT_NEAR(markers.maxMarker->InScreenPosition().x, AnchorOnScreen().x, 0.5f);
    EXPECT_GT(glm::length(AnchorOnScreen() - shownAt), 50.0f);
}

class MaxMarkerFollowerTutorialTest : public MaxMarkerFollowerTest {
protected:
    void SetUp() override
    {
        tutorialComplete = &complete;
        FeedbackScene::SetUp();
    }
    bool complete = false;
};

TEST_F(MaxMarkerFollowerTutorialTest, DuringTheTutorialTheMarkerFollowsTheParamedic)
{
    stacker->SetCharacterCapacity(1);
    StackOne();
    HoldCamera();
    const Kiln::Vector2 shownAt = MarkerAt();
    for (int i = 0; i < 30; ++i) {
        paramedicParts.root->Transform().SetPosition(
            paramedicParts.root->Transform().Position() + Kiln::Vector3 { 0.05f, 0.0f, 0.0f });
        RunFrames(1);
        EXPECT_NEAR(MarkerAt().x, markers.maxMarker->InScreenPosition().x, 0.01f);
        EXPECT_NEAR(MarkerAt().y, markers.maxMarker->InScreenPosition().y, 0.01f);
    }
    EXPECT_GT(glm::length(MarkerAt() - shownAt), 50.0f);
}

TEST_F(MaxMarkerFollowerTest, DisabledItNeitherShowsNorHides)
{
    markers.maxMarker->SetEnabled(false);
    stacker->CharacterMaxCapacityReached.Raise(paramedicParts.maxCapacityAnchor, camera);
    EXPECT_FALSE(Shown());
    markers.maxMarker->SetEnabled(true);
    stacker->CharacterMaxCapacityReached.Raise(paramedicParts.maxCapacityAnchor, camera);
    EXPECT_TRUE(Shown());
    markers.maxMarker->SetEnabled(false);
    stacker->DropPatient.Raise();
    EXPECT_TRUE(Shown());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
