// The back doors: the open/close rules on the animator, and the doors following a real pick-up,
// hand-over through the back door zone, and the hospital's drive-in box.
#include "ambulance/AmbulanceScene.h"

#include <cmath>

namespace Orv::Wardhopper::Testing {
namespace {

class AmbulanceDoorAnimatorTest : public AmbulanceScene {
protected:
    // Degrees the left door stands open (turned about its hinge).
    float LeftDoorAngle() const
    {
        const Kiln::Vector3 along = car.leftDoor->Transform().LocalRotation() * Kiln::Vector3 { 1.0f, 0.0f, 0.0f };
        return std::atan2(-along.z, along.x) * Kiln::Math::Rad2Deg;
    }
    Kiln::Animator& Animator() const { return *car.doorAnimator; }
};

TEST_F(AmbulanceDoorAnimatorTest, OpeningOpenDoorsDoesNothingAndClosingAlwaysPlaysClose)
{
    EXPECT_FALSE(car.doors->IsOpen());
    EXPECT_EQ(Animator().CurrentState(), AmbulanceDoorAnimator::CloseDoorState);
    EXPECT_NEAR(LeftDoorAngle(), 0.0f, 0.5f);

    car.doors->OpenDoors();
    EXPECT_TRUE(car.doors->IsOpen());
    RunSeconds(0.3f);
    const float openFor = Animator().StateTime();
    car.doors->OpenDoors();
    RunFrames(1);
    EXPECT_EQ(Animator().CurrentState(), AmbulanceDoorAnimator::OpenDoorState);
    EXPECT_GT(Animator().StateTime(), openFor) << "the swing was not started over";
    RunSeconds(0.3f);
    EXPECT_NEAR(LeftDoorAngle(), 110.0f, 1.0f) << "swung open behind the car";

    car.doors->CloseDoors();
    car.doors->CloseDoors();
    EXPECT_FALSE(car.doors->IsOpen());
    RunSeconds(0.6f);
    EXPECT_EQ(Animator().CurrentState(), AmbulanceDoorAnimator::CloseDoorState);
    EXPECT_NEAR(LeftDoorAngle(), 0.0f, 0.5f) << "shut";
    car.doors->CloseDoors();
    EXPECT_FALSE(car.doors->IsOpen()) << "closing closed doors is harmless";
    car.doors->OpenDoors();
    EXPECT_TRUE(car.doors->IsOpen()) << "and they open again";
}

TEST_F(AmbulanceDoorAnimatorTest, FollowAPickUpAndTheHandOverThroughTheBackDoor)
{
    // A patient lying just east of the paramedic: the touch starts the pick-up wait.
    Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
    patient.Transform().SetPosition(ParamedicAt() + Kiln::Vector3 { 1.2f, 0.0f, 0.0f });
    patient.TurnOnPatientCollider();
    RunFrames(3);
    ASSERT_TRUE(stacker->IsWaiting());
    EXPECT_TRUE(car.doors->IsOpen()) << "FindPatient opens the doors";
    RunSeconds(PickUpWait + 0.1f);
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_TRUE(car.doors->IsOpen()) << "open while patients are carried";

    // Into the zone behind the car (its back is at z -2.5).
    WalkTo({ -6.0f, 0.0f, -4.0f });
    WalkTo({ 0.0f, 0.0f, -4.0f });
    RunSeconds(PatientsStacker::FlightDuration + 0.2f);
    ASSERT_EQ(ambulance->Patients().size(), 1u) << "handed over through the back door zone";
    EXPECT_FALSE(car.doors->IsOpen()) << "DropLastPatient closes the doors";
    EXPECT_EQ(Animator().CurrentState(), AmbulanceDoorAnimator::CloseDoorState);
}

TEST_F(AmbulanceDoorAnimatorTest, OpenAtTheHospitalAndCloseOnLeavingIt)
{
    Load(PatientTypes::CommonPatient);
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    EXPECT_TRUE(car.doors->IsOpen());
    RunSeconds(3.0f);
    ASSERT_FALSE(ambulance->IsTransferring());
    EXPECT_TRUE(car.doors->IsOpen()) << "still parked in the drive-in box";
    Teleport({ 0.0f, 0.0f, 0.0f });
    RunFrames(4);
    EXPECT_FALSE(car.doors->IsOpen());

    // Switched off, the animator's object hears nothing.
    car.doors->SetEnabled(false);
    stacker->FindPatient.Raise();
    EXPECT_FALSE(car.doors->IsOpen());
    car.doors->SetEnabled(true);
    stacker->FindPatient.Raise();
    EXPECT_TRUE(car.doors->IsOpen());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
