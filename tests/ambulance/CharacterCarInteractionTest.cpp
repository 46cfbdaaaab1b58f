// Getting in and out of the ambulance through the on-screen buttons, with the paramedic walking
// by real contacts: when each button is offered (carrying, abandoned pick-ups, unloading, the
// hospital transfer), what entering and leaving switch and in what order, and that the joystick
// never drives the paramedic and the car in one frame, whatever taps come together.
#include "AmbulanceScene.h"

#include "ambulance/CharacterCarInteraction.h"
#include "character/CameraManager.h"
#include "character/CharacterMovement.h"
#include "city/CameraRigBuilder.h"
#include "city/screens/CarInteractionBuilder.h"
#include "physics/BoxCollider.h"
#include "shell/MyButton.h"
#include "support/CarInteractionRig.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper::Testing {
namespace {

// Counts the physics steps and frames in which both the paramedic's and the car's movement run.
class BothDrivenProbe : public Kiln::Component {
public:
    CharacterMovement* walking = nullptr;
    CarMovement* driving = nullptr;
    int both = 0;
    int seen = 0;
    void FixedUpdate() override { Check(); }
    void Update() override { Check(); }

private:
    void Check()
    {
        ++seen;
        if (walking->IsRunning() && driving->IsRunning())
            ++both;
    }
};

const Kiln::Vector3 BesideCar { -2.0f, 0.0f, 0.0f };
const Kiln::Vector3 AtBackDoor { -2.0f, 0.0f, -3.2f };

class CharacterCarInteractionTest : public AmbulanceScene {
protected:
    CharacterCarInteractionTest() { joystickWalksParamedic = true; }

    void SetUp() override
    {
        AmbulanceScene::SetUp();
        scene->Build([&] {
            const CarInteractionRig wired = WireCarInteraction(*scene, *camera, *canvas, paramedicParts, car);
            rig = wired.rig;
            buttons = wired.buttons;
            probe = &Make("Probe").AddComponent<BothDrivenProbe>();
            probe->walking = paramedicParts.movement;
            probe->driving = car.movement;
        });
        interaction = buttons.interaction;
        stacker->RunAwayFromPatient.Subscribe([this] { Note("Abandoned"); });
        interaction->CharacterEnterCar.Subscribe([this] {
            Note("CharacterEnterCar");
            enabledAtEnter = car.movement->Enabled();
        });
        interaction->CharacterExitCar.Subscribe([this] {
            Note("CharacterExitCar");
            enabledAtExit = car.movement->Enabled();
        });
        RunFrames(2);
    }

    bool EnterShown() const { return buttons.enterCarImage->Object().ActiveSelf(); }
    bool ExitShown() const { return buttons.exitCarImage->Object().ActiveSelf(); }
    // Both buttons sit on one spot of the screen.
    Kiln::Vector2 ButtonSpot() const { return buttons.enterCarImage->Rect()->ScreenPosition(); }
    void TapButton() { touch.Tap(ButtonSpot(), 1); }

    // Lays a patient of the pool on the ground, as a district does.
    Patient& LayPatient(const Kiln::Vector3& at)
    {
        Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
        patient.Transform().SetPosition(at);
        patient.TurnOnPatientCollider();
        return patient;
    }
    // Stacks a patient lying west of the car.
    void StackOne()
    {
        LayPatient({ -10.0f, 0.0f, -10.0f });
        WalkTo({ -9.0f, 0.0f, -10.0f });
        RunSeconds(PickUpWait + 0.2f);
    }
    // Starts a pick-up beside the paramedic and hurries off west before it ends.
    void AbandonOne()
    {
        const Kiln::Vector3 at = ParamedicAt();
        LayPatient({ at.x + 1.0f, 0.0f, at.z });
        RunFrames(3);
        ASSERT_EQ(Count("Abandoned"), 0);
        walker->speed = 12.0f;
        WalkTo({ at.x - 4.0f, 0.0f, at.z });
        walker->speed = 4.0f;
        ASSERT_EQ(Count("Abandoned"), 1) << "the pick-up was not abandoned";
    }
    void Enter()
    {
        WalkTo(BesideCar);
        RunFrames(2);
        ASSERT_TRUE(EnterShown());
        TapButton();
        ASSERT_TRUE(interaction->IsDriving());
    }

    CameraManager* rig = nullptr;
    CarInteractionParts buttons;
    CharacterCarInteraction* interaction = nullptr;
    BothDrivenProbe* probe = nullptr;
    bool enabledAtEnter = false;
    bool enabledAtExit = true;
};

TEST_F(CharacterCarInteractionTest, BothButtonsStartHiddenAndTheCarIsOfferedAtItsSide)
{
    EXPECT_FALSE(EnterShown());
    EXPECT_FALSE(ExitShown());
    WalkTo(BesideCar);
    RunFrames(2);
    EXPECT_TRUE(EnterShown());
    EXPECT_FALSE(ExitShown());
    WalkTo({ -7.0f, 0.0f, 0.0f });
    RunFrames(2);
    EXPECT_FALSE(EnterShown());
}

TEST_F(CharacterCarInteractionTest, EnteringAndLeavingSwitchEverythingInOrder)
{
    Enter();
    EXPECT_FALSE(paramedic->ActiveSelf());
    EXPECT_FALSE(EnterShown());
    EXPECT_TRUE(ExitShown());
    EXPECT_FALSE(buttons.carTrigger->Enabled());
    EXPECT_FALSE(buttons.carBackDoorTrigger->Enabled());
    EXPECT_TRUE(car.movement->Enabled());
    // The camera is on the car's pivot in the very frame of the tap.
    EXPECT_EQ(camera->Object().Parent(), car.cameraPivot);
    EXPECT_LT(glm::length(camera->Object().Transform().Position() - car.cameraPivot->Transform().Position()), 1e-4f);
    EXPECT_EQ(Count("CharacterEnterCar"), 1);
    EXPECT_TRUE(enabledAtEnter) << "raised after the car's movement was enabled";

    // Drive a little, then get out.
    touch.Press({ 270.0f, 480.0f });
    touch.Move({ 270.0f, 560.0f });
    touch.Frames(60);
    touch.Release({ 270.0f, 560.0f });
    ASSERT_GT(car.root->Transform().Position().z, 1.0f) << "the car did not drive";
    RunSeconds(1.0f);
    const Kiln::Quaternion facing = paramedic->Transform().Rotation();
    TapButton();
    EXPECT_FALSE(interaction->IsDriving());
    const Kiln::Vector3 exit = car.exitPoint->Transform().Position();
    EXPECT_NEAR(paramedic->Transform().Position().x, exit.x, 1e-3f);
    EXPECT_NEAR(paramedic->Transform().Position().z, exit.z, 1e-3f);
    EXPECT_EQ(paramedic->Transform().Rotation(), facing);
    EXPECT_TRUE(paramedic->ActiveSelf());
    EXPECT_EQ(camera->Object().Parent(), paramedicParts.cameraPivot);
    EXPECT_TRUE(buttons.carTrigger->Enabled());
    EXPECT_TRUE(buttons.carBackDoorTrigger->Enabled());
    EXPECT_FALSE(ExitShown());
    EXPECT_FALSE(car.movement->Enabled());
    EXPECT_EQ(Count("CharacterExitCar"), 1);
    EXPECT_FALSE(enabledAtExit) << "raised after the car's movement was disabled";
    // The pivot caught up with the paramedic in the same frame.
    RunFrames(1);
    EXPECT_LT(glm::length(camera->Object().Transform().Position() - paramedicParts.cameraPivot->Transform().Position()),
        1e-4f);
}

TEST_F(CharacterCarInteractionTest, CarryingBlocksTheOfferUntilTheStackIsUnloaded)
{
    StackOne();
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_TRUE(interaction->CarIsUnEnterable());
    WalkTo(BesideCar);
    RunFrames(2);
    EXPECT_FALSE(EnterShown()) << "offered with a patient on the back";
    WalkTo(AtBackDoor);
    RunSeconds(2.0f);
    ASSERT_EQ(ambulance->Patients().size(), 1u);
    EXPECT_TRUE(EnterShown()) << "unloaded: the car is offered";
    EXPECT_FALSE(interaction->CarIsUnEnterable());
}

TEST_F(CharacterCarInteractionTest, AnAbandonedPickUpLeavesTheCarOffered)
{
    AbandonOne();
    EXPECT_FALSE(interaction->CarIsUnEnterable());
    WalkTo(BesideCar);
    RunFrames(2);
    EXPECT_TRUE(EnterShown());
}

TEST_F(CharacterCarInteractionTest, TheCarriedStackRidesAlongHiddenAndComesBackUnchanged)
{
    StackOne();
    AbandonOne();
    ASSERT_EQ(stacker->Patients().size(), 1u);
    Patient* carried = stacker->Patients()[0];
    Enter();
    EXPECT_FALSE(carried->Object().ActiveInHierarchy()) << "hidden with the paramedic";
    EXPECT_EQ(stacker->Patients().size(), 1u);
    RunSeconds(0.5f);
    TapButton();
    ASSERT_EQ(stacker->Patients().size(), 1u);
    EXPECT_EQ(stacker->Patients()[0], carried);
    EXPECT_TRUE(carried->Object().ActiveInHierarchy());
    EXPECT_EQ(carried->Object().Parent(), paramedicParts.stackStartPoint);
}

TEST_F(CharacterCarInteractionTest, LeavingUsesTheFirstExitPointOnly)
{
    Kiln::GameObject& first = Make("FirstExit");
    first.Transform().SetPosition({ 4.0f, 0.0f, 1.0f });
    Kiln::GameObject& second = Make("SecondExit");
    second.Transform().SetPosition({ -4.0f, 0.0f, -1.0f });
    ambulance->SetCharacterExitPoints({ &first, &second });
    Enter();
    TapButton();
    EXPECT_NEAR(paramedic->Transform().Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(paramedic->Transform().Position().z, 1.0f, 1e-3f);
}

TEST_F(CharacterCarInteractionTest, TheExitButtonIsWithheldThroughTheHospitalTransfer)
{
    Enter();
    Load(PatientTypes::CommonPatient);
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    EXPECT_FALSE(ExitShown());
    RunSeconds(3.0f);
    ASSERT_TRUE(ambulance->Patients().empty()) << "the transfer did not end";
    EXPECT_FALSE(ExitShown()) << "still at the hospital";
    Teleport({ 0.0f, 0.0f, 0.0f });
    RunFrames(3);
    ASSERT_EQ(Count("DistancedHospital"), 1);
    EXPECT_TRUE(ExitShown());
}

// Leaving the hospital's contact while walking (the paramedic was got out by a direct call, the
// button being withheld) offers no exit button: there is nothing to get out of. Getting in again
// offers it as always.
TEST_F(CharacterCarInteractionTest, LeavingTheHospitalWhileWalkingOffersNoExit)
{
    Enter();
    Load(PatientTypes::CommonPatient);
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    interaction->ExitCar();
    RunSeconds(3.0f);
    Teleport({ 0.0f, 0.0f, 0.0f });
    RunFrames(3);
    ASSERT_GE(Count("DistancedHospital"), 1);
    EXPECT_FALSE(ExitShown());
    WalkTo(BesideCar);
    RunFrames(2);
    ASSERT_TRUE(EnterShown());
    TapButton();
    EXPECT_TRUE(ExitShown());
    EXPECT_FALSE(EnterShown());
}

// Two taps that land in one frame (two fingers on the button) switch once; a finger steering the
// whole time drives the paramedic, then only the car, then only the paramedic again.
TEST_F(CharacterCarInteractionTest, TapsInOneFrameSwitchOnceAndTheJoystickNeverDrivesBoth)
{
    WalkTo(BesideCar);
    RunFrames(2);
    ASSERT_TRUE(EnterShown());
    // Steering toward the car: the paramedic presses against its side and stays at it.
    touch.Press({ 100.0f, 300.0f });
    touch.Move({ 180.0f, 300.0f });
    touch.Frames(10);
    ASSERT_TRUE(paramedicParts.movement->Direction().x > 0.9f);
    ASSERT_TRUE(EnterShown());

    const Kiln::Vector2 spot = ButtonSpot();
    touch.Begin(spot, 1);
    touch.Begin(spot, 2);
    touch.Frames(1);
    touch.End(spot, 1);
    touch.End(spot, 2);
    touch.Frames(1);
    EXPECT_EQ(Count("CharacterEnterCar"), 1);
    EXPECT_TRUE(interaction->IsDriving());
    EXPECT_TRUE(ExitShown());
    EXPECT_FALSE(EnterShown());
    const Kiln::Vector3 parked = paramedic->Transform().Position();

    // The steering finger now drives the car only.
    touch.Frames(30);
    EXPECT_GT(car.movement->CurrentSpeed(), 0.0f);
    EXPECT_EQ(paramedic->Transform().Position(), parked);

    touch.Begin(spot, 1);
    touch.Begin(spot, 2);
    touch.Frames(1);
    touch.End(spot, 1);
    touch.End(spot, 2);
    touch.Frames(1);
    EXPECT_EQ(Count("CharacterExitCar"), 1);
    EXPECT_FALSE(interaction->IsDriving());
    EXPECT_FALSE(ExitShown());
    EXPECT_FALSE(car.movement->Enabled());
    EXPECT_TRUE(paramedic->ActiveSelf());
    touch.Frames(10);
    touch.Release({ 180.0f, 300.0f });

    EXPECT_GT(probe->seen, 100);
    EXPECT_EQ(probe->both, 0) << "the paramedic and the car were driven in one frame";
}

// Entering while driving and leaving while walking (a late tap, a second caller) do nothing: no
// event, no teleport, nothing switched twice.
TEST_F(CharacterCarInteractionTest, SwitchingToTheStateItIsInDoesNothing)
{
    const Kiln::Vector3 start = ParamedicAt();
    interaction->ExitCar();
    RunFrames(2);
    EXPECT_EQ(Count("CharacterExitCar"), 0);
    EXPECT_NEAR(glm::length(ParamedicAt() - start), 0.0f, 0.01f) << "put at the exit point while walking";
    EXPECT_FALSE(ExitShown());

    Enter();
    interaction->EnterCar();
    EXPECT_EQ(Count("CharacterEnterCar"), 1);
    EXPECT_TRUE(ExitShown());
    EXPECT_EQ(camera->Object().Parent(), car.cameraPivot);
    interaction->ExitCar();
    interaction->ExitCar();
    EXPECT_EQ(Count("CharacterExitCar"), 1);
    EXPECT_TRUE(paramedic->ActiveSelf());
    EXPECT_FALSE(car.movement->Enabled());
}

// A hand-over still flying when the paramedic gets in ends while driving: the patients go into
// the ambulance, and the enter button stays hidden beside the exit button.
TEST_F(CharacterCarInteractionTest, AHandOverEndingWhileDrivingOffersNoEnterButton)
{
    StackOne();
    AbandonOne();
    WalkTo(BesideCar);
    RunFrames(2);
    ASSERT_TRUE(EnterShown());
    WalkTo(AtBackDoor);
    ASSERT_TRUE(stacker->IsHandingOver());
    ASSERT_TRUE(EnterShown());
    TapButton();
    ASSERT_TRUE(interaction->IsDriving());
    RunSeconds(2.0f);
    ASSERT_FALSE(stacker->IsHandingOver());
    EXPECT_EQ(ambulance->Patients().size(), 1u);
    EXPECT_FALSE(EnterShown()) << "offered to get in while already in";
    EXPECT_TRUE(ExitShown());
    EXPECT_FALSE(interaction->CarIsUnEnterable());
    // A tap on the one button shown gets out, once.
    TapButton();
    EXPECT_FALSE(interaction->IsDriving());
    EXPECT_EQ(Count("CharacterEnterCar"), 1);
    EXPECT_EQ(Count("CharacterExitCar"), 1);
}

} // namespace
} // namespace Orv::Wardhopper::Testing
