// HospitalVisitHint: while the ambulance stands at the hospital (and its exit button is away) the
// player reads what happens and what to do next, until the ambulance drives off.
#include "feedback/HospitalVisitHint.h"

#include "ambulance/AmbulanceScene.h"
#include "city/screens/HintsBuilder.h"
#include "scene/GameObject.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper::Testing {
namespace {

class HospitalVisitHintTest : public AmbulanceScene {
protected:
    void SetUp() override
    {
        AmbulanceScene::SetUp();
        scene->Build([&] {
            HintsLinks links;
            links.camera = camera;
            links.ambulance = ambulance;
            links.hospital = hospital.hospital;
            hints = BuildHints(*canvas, links);
        });
        RunFrames(1);
    }
    HintsParts hints;
};

TEST_F(HospitalVisitHintTest, SaysPatientsGoInThenToDriveOffForMoreUntilTheAmbulanceLeaves)
{
    EXPECT_FALSE(hints.visitHint->ActiveSelf());
    Load(PatientTypes::CommonPatient);
    Load(PatientTypes::RarePatient);
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    EXPECT_TRUE(hints.visitHint->ActiveSelf());
    EXPECT_EQ(hints.visitText->Text(), HospitalVisitHint::GoingIn);

    for (int i = 0; i < 600 && Count("HospitalReceived") < 2; ++i)
        RunFrames(1);
    ASSERT_EQ(Count("HospitalReceived"), 2);
    EXPECT_TRUE(hints.visitHint->ActiveSelf());
    EXPECT_EQ(hints.visitText->Text(), HospitalVisitHint::AllIn);

    // Driving on out of the hospital's forecourt: the exit button is back, the words go.
    touch.Press(Centre);
    touch.Move(Centre + Kiln::Vector2 { 80.0f, 0.0f });
    for (int i = 0; i < 600 && Count("DistancedHospital") == 0; ++i)
        RunFrames(1);
    touch.Release(Centre + Kiln::Vector2 { 80.0f, 0.0f });
    ASSERT_EQ(Count("DistancedHospital"), 1);
    EXPECT_FALSE(hints.visitHint->ActiveSelf());
    EXPECT_FALSE(hints.visit->IsShown());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
