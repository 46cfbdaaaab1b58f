// AmbulanceCapacityMarker: the load text through real loads and the hospital hand-over, the new
// capacity after an upgrade, and the red shake when the paramedic touches a patient while the
// ambulance is full, restarted cleanly by a second shake.
#include "feedback/AmbulanceCapacityMarker.h"

#include "FeedbackScene.h"
#include "patients/PatientsStacker.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper::Testing {
namespace {

// Checks the ambulance's load text in the whole street scene. Patients get in by real walking or
// through the Load helper, and each test then reads the marker's text, its colour and the x scale
// of its body. A shake follows the stacker's AmbulanceMaxCapacityReached, which one test brings
// about by a real touch and others raise directly. A load refreshes the text by itself, while the
// upgrade test announces the new capacity through an event handed to the marker.
const Kiln::Vector3 BesideCar { -2.0f, 0.0f, 0.0f };
const Kiln::Vector3 AtBackDoor { -2.0f, 0.0f, -3.2f };
const Kiln::Color White { 1.0f, 1.0f, 1.0f, 1.0f };

class AmbulanceCapacityMarkerTest : public FeedbackScene {
protected:
    const std::string& Text() const { return markers.loadText->Text(); }
    Kiln::Color TextColor() const { return markers.loadText->Color(); }
    float BodyScale() const { return markers.loadBody->Transform().LocalScale().x; }
};

TEST_F(AmbulanceCapacityMarkerTest, ShowsTheLoadAsItIsLoadedAndEmptiedAtTheHospital)
{
    EXPECT_EQ(Text(), "0/4");
    // No grow event is raised here, yet the text must count against 6 once the patients are in.
    ambulance->SetPatientsCapacity(6);
    // Two patients carried to the back door, one at a time.
    for (int i = 0; i < 2; ++i) {
        LayPatient({ -10.0f, 0.0f, -10.0f });
        WalkTo({ -9.0f, 0.0f, -10.0f });
        RunSeconds(PickUpWait + 0.3f);
        WalkTo(BesideCar);
        WalkTo(AtBackDoor);
        RunSeconds(2.0f);
        WalkTo(BesideCar);
    }
    ASSERT_EQ(ambulance->Patients().size(), 2u);
    EXPECT_EQ(Text(), "2/6");
    EXPECT_EQ(TextColor(), White);

    DriveToHospital();
    EXPECT_EQ(Text(), "0/6");
}

TEST_F(AmbulanceCapacityMarkerTest, AnUpgradeShowsTheCountAgainstTheNewCapacity)
{
    Kiln::Event<> capacityGrew;
    // The event is swapped while the marker is off, so that switching it on subscribes it to the
    // new one.
    markers.capacityMarker->SetEnabled(false);
    markers.capacityMarker->SetCapacityGrowEvent(&capacityGrew);
    markers.capacityMarker->SetEnabled(true);
    Load(PatientTypes::CommonPatient);
    EXPECT_EQ(Text(), "1/4");
    ambulance->SetPatientsCapacity(5);
    capacityGrew.Raise();
    EXPECT_EQ(Text(), "1/5");
    // capacityGrew is local to this test, so the marker has to let go of it before it is
    // destroyed.
    markers.capacityMarker->SetEnabled(false);
    EXPECT_EQ(capacityGrew.SubscriberCount(), 0u);
}

TEST_F(AmbulanceCapacityMarkerTest, TouchingAPatientWithTheAmbulanceFullShakesTheTextRed)
{
    for (int i = 0; i < 4; ++i)
        Load(PatientTypes::CommonPatient);
    ASSERT_FALSE(ambulance->CanÑontainMorePatients());
    LayPatient({ -10.0f, 0.0f, -10.0f });
    // The walker is only given its goal here; the loop below runs single frames and stops at the
    // first one in which the marker shakes.
    walker->WalkTo({ -9.0f, 0.0f, -10.0f });
    for (int i = 0; i < 600 && !markers.capacityMarker->IsShaking(); ++i)
        RunFrames(1);
    ASSERT_TRUE(markers.capacityMarker->IsShaking());
    EXPECT_TRUE(stacker->Patients().empty());

    // The shake began in the frame of the touch, and has run for that frame.
    RunSeconds(AmbulanceCapacityMarker::SwellTime - 0.02f);
    EXPECT_GT(BodyScale(), 1.3f);
    EXPECT_GT(TextColor().r, 0.9f);
    EXPECT_LT(TextColor().g, 0.15f);
    RunSeconds(AmbulanceCapacityMarker::ShrinkTime + 0.02f);
    EXPECT_NEAR(BodyScale(), 1.0f, 1e-4f);
    RunSeconds(AmbulanceCapacityMarker::WhitenTime + 0.05f);
    EXPECT_EQ(TextColor(), White);
    EXPECT_FALSE(markers.capacityMarker->IsShaking());
}

TEST_F(AmbulanceCapacityMarkerTest, ASecondShakeStartsAgainFromScaleOne)
{
    stacker->AmbulanceMaxCapacityReached.Raise();
    RunSeconds(0.2f);
    ASSERT_GT(BodyScale(), 1.2f);
    const Kiln::Color midway = TextColor();
    // The colour must be well away from white by now, or the comparison with midway below would
    // prove nothing.
    ASSERT_LT(midway.g, 0.5f);
    stacker->AmbulanceMaxCapacityReached.Raise();
    EXPECT_EQ(BodyScale(), 1.0f) << "the first shake was killed where it was";
    EXPECT_EQ(TextColor(), midway) << "the second turns red from the colour of that moment";
    RunSeconds(AmbulanceCapacityMarker::SwellTime + AmbulanceCapacityMarker::ShrinkTime
        + AmbulanceCapacityMarker::WhitenTime + 0.05f);
    EXPECT_NEAR(BodyScale(), 1.0f, 1e-4f);
    EXPECT_EQ(TextColor(), White);
}

TEST_F(AmbulanceCapacityMarkerTest, ALoadDuringAShakeTurnsTheTextWhiteAtOnce)
{
    stacker->AmbulanceMaxCapacityReached.Raise();
    RunSeconds(0.2f);
    Load(PatientTypes::CommonPatient);
    EXPECT_EQ(TextColor(), White);
    EXPECT_EQ(Text(), "1/4");
    // Only the colour gives way to the load; the shake itself is still running.
    EXPECT_TRUE(markers.capacityMarker->IsShaking());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
