// The first-run tutorial in the city its builders make from the shipped layout: the three flights
// with their markers and timings, driven by real pick-ups, hand-overs and taps; the skip on later
// runs; the camera held from the rig during a flight; the paramedic let go only when a flight ends.
#include "feedback/Tutorial.h"

#include "ambulance/CarMovement.h"
#include "ambulance/CharacterCarInteraction.h"
#include "character/CameraManager.h"
#include "character/CharacterMovement.h"
#include "city/CityLevel.h"
#include "city/layout/CityLayoutLoader.h"
#include "districts/DistrictPatientSpawner.h"
#include "feedback/ITutorialMarkers.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"
#include "support/Walker.h"
#include "time/Time.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using Stage = Tutorial::Stage;

constexpr float Frame = 1.0f / 60.0f;
constexpr const char* Key = "IsTutorialComplete";

// What the flights asked of the markers, with the game time of each call.
class RecordingMarkers final : public ITutorialMarkers {
public:
    struct Call {
        std::string what;
        double at;
    };

    explicit RecordingMarkers(const Kiln::Time& time)
        : _time(time)
    {
    }

    void ShowPatientMarker(Patient& patient) override
    {
        calls.push_back({ "patient", _time.Now() });
        marked = &patient;
    }
    void CreateAmbulanceMarker(bool show) override
    {
        calls.push_back({ show ? "ambulance" : "ambulance off", _time.Now() });
    }
    void CreateHospitalMarker(bool show) override
    {
        calls.push_back({ show ? "hospital" : "hospital off", _time.Now() });
    }

    std::vector<Call> calls;
    Patient* marked = nullptr;

private:
    const Kiln::Time& _time;
};

class TutorialTest : public Kiln::Testing::EngineFixture {
protected:
    TutorialTest()
        : layout(LoadCityLayout(Testing::ShippedCityPath()))
        , patients(MakePatientRepository(layout.tuning))
    {
    }

    void Build()
    {
        scene->Build([&] {
            Kiln::Camera& camera = Make("Main Camera").AddComponent<Kiln::Camera>();
            Kiln::Canvas& hud = Make("Play screen").AddComponent<Kiln::Canvas>();
            city = BuildCity(*scene, nullptr, layout, patients, CityScreen { &camera, &hud });
            tutorial = city.tutorial.tutorial;
            tutorial->SetMarkers(&markers);
            walker = &city.paramedic.root->AddComponent<Kiln::Testing::Walker>();
            walker->speed = 4.0f;
        });
        // The frame of the first pick-up; the tutorial hears it in the same raise.
        city.paramedic.stacker->StackedPatient.Subscribe([this](Patient&) {
            if (stackedAt < 0.0)
                stackedAt = Now();
        });
    }

    Kiln::Transform& CameraTransform() const { return city.cameraRig->Camera()->Object().Transform(); }
    bool Frozen() const { return city.paramedic.movement->StopMovement(); }
    bool CarEnterable() const { return city.carInteraction.root->ActiveInHierarchy(); }
    double Now() const { return engine.Time().Now(); }

    // Runs frames until `done` holds (false after `limit` seconds).
    bool RunUntil(const std::function<bool()>& done, float limit = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done())
                return true;
            RunFrames(1);
        }
        return done();
    }

    void WalkTo(const Kiln::Vector3& target)
    {
        walker->WalkTo(target);
        ASSERT_TRUE(RunUntil([&] { return walker->Arrived(); })) << "not at " << target.x << ", " << target.z;
    }

    // The paramedic at the first patient until it is stacked.
    void PickUpFirstPatient()
    {
        ASSERT_NE(tutorial->FirstPatient(), nullptr);
        WalkTo(tutorial->FirstPatient()->Transform().Position() - Kiln::Vector3 { 0.0f, 0.0f, 0.6f });
        ASSERT_TRUE(RunUntil([&] { return city.paramedic.stacker->Patients().size() == 1; }, 5.0f));
    }

    // Round the back of the ambulance into its receive zone, until the hand-over has ended.
    void UnloadIntoAmbulance()
    {
        const Kiln::Vector3 zone = city.ambulance.receiveZone->Object().Transform().Position();
        WalkTo({ city.paramedic.root->Transform().Position().x, 0.0f, zone.z - 1.0f });
        WalkTo({ zone.x, 0.0f, zone.z - 0.6f });
        ASSERT_TRUE(RunUntil([&] { return city.carInteraction.enterCarImage->Object().ActiveInHierarchy(); }, 8.0f));
    }

    void TapEnterButton()
    {
        touch.Tap(city.carInteraction.enterCarImage->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
    }

    CityLayout layout;
    PatientRepisitorySO patients;
    CityParts city;
    Tutorial* tutorial = nullptr;
    RecordingMarkers markers { engine.Time() };
    Kiln::Testing::Walker* walker = nullptr;
    double stackedAt = -1.0;
    Kiln::Testing::TouchScript touch { engine };
};

TEST_F(TutorialTest, FirstRunFliesToThePatientThenTheAmbulanceThenTheHospitalAndStoresItOnlyAtTheEnd)
{
    Build();
    RunFrames(1);
    // First frame: a common patient at the tutorial's spot, the paramedic held, the car shut.
    ASSERT_EQ(tutorial->CurrentStage(), Stage::FirstPatientFlight);
    Patient* first = tutorial->FirstPatient();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Type(), PatientTypes::CommonPatient);
    EXPECT_NEAR(glm::distance(first->Transform().Position(), layout.tutorial.patient), 0.0f, 1e-4f);
    EXPECT_TRUE(Frozen());
    EXPECT_FALSE(CarEnterable());
    EXPECT_FALSE(tutorial->Complete());
    const double start = Now() - Frame; // the flight was built in the first frame's start phase

    // The marker comes up when the camera arrives (1.5 s), not when the flight ends (2.5 s).
    ASSERT_TRUE(RunUntil([&] { return !markers.calls.empty(); }));
    EXPECT_EQ(markers.calls[0].what, "patient");
    EXPECT_NEAR(markers.calls[0].at - start, 1.5, 1.5 * Frame);
    EXPECT_EQ(markers.marked, first);
    EXPECT_NEAR(
        glm::distance(CameraTransform().Position(), city.tutorial.firstPatientCameraPivot->Transform().Position()),
        0.0f, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return !Frozen(); }));
    EXPECT_NEAR(Now() - start, 2.5, 1.5 * Frame);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::WaitingForPickUp);
    EXPECT_FALSE(CarEnterable());

    // The first pick-up, through the paramedic's reach meeting the patient.
    PickUpFirstPatient();
    EXPECT_EQ(tutorial->CurrentStage(), Stage::AmbulanceFlight);
    EXPECT_TRUE(Frozen());
    // The flight is built in the pick-up's physics step and first moves in that frame's tween phase.
    const double pickedUp = stackedAt - Frame;
    ASSERT_TRUE(RunUntil([&] { return markers.calls.size() == 2; }));
    EXPECT_EQ(markers.calls[1].what, "ambulance");
    EXPECT_NEAR(markers.calls[1].at - pickedUp, 1.5, 1.5 * Frame);
    EXPECT_FALSE(CarEnterable());
    ASSERT_TRUE(RunUntil([&] { return !Frozen(); }));
    EXPECT_NEAR(Now() - pickedUp, 2.5, 1.5 * Frame);
    // The ambulance can be entered from the same moment the paramedic can walk.
    EXPECT_TRUE(CarEnterable());
    EXPECT_EQ(tutorial->CurrentStage(), Stage::WaitingForEntry);

    UnloadIntoAmbulance();
    TapEnterButton();
    ASSERT_TRUE(city.carInteraction.interaction->IsDriving());
    EXPECT_EQ(tutorial->CurrentStage(), Stage::HospitalFlight);
    EXPECT_TRUE(city.ambulance.movement->SlowDown());
    const double entered = Now() - Frame;
    ASSERT_TRUE(RunUntil([&] { return markers.calls.size() == 3; }));
    EXPECT_EQ(markers.calls[2].what, "hospital");
    EXPECT_NEAR(markers.calls[2].at - entered, 1.7, 1.5 * Frame);
    EXPECT_FALSE(settings.HasKey(Key));

    ASSERT_TRUE(RunUntil([&] { return tutorial->Complete(); }));
    EXPECT_NEAR(Now() - entered, 2.9, 1.5 * Frame);
    // Stored in the frame it completed, with the car let go and the camera back on the car's view.
    EXPECT_EQ(settings.GetInt(Key, -1), 1);
    EXPECT_FALSE(city.ambulance.movement->SlowDown());
    EXPECT_EQ(CameraTransform().Object().Parent(), city.ambulance.cameraPivot);
    EXPECT_EQ(CameraTransform().LocalPosition(), Kiln::Vector3(0.0f));
    EXPECT_TRUE(city.districts[static_cast<std::size_t>(layout.startDistrictIndex)].root->ActiveInHierarchy());

    // Later pick-ups and entries are not tutorial moments any more.
    city.carInteraction.interaction->ExitCar();
    city.carInteraction.interaction->EnterCar();
    city.paramedic.stacker->StackedPatient.Raise(*first);
    RunSeconds(3.0f);
    EXPECT_EQ(markers.calls.size(), 3u);
    EXPECT_FALSE(city.ambulance.movement->SlowDown());
    EXPECT_EQ(tutorial->CurrentStage(), Stage::Complete);
}

// Stored value: whether the tutorial plays. Only 0 or no value plays it.
struct StoredCase {
    int stored;
    bool plays;
};

class TutorialStoredTest : public TutorialTest, public ::testing::WithParamInterface<StoredCase> { };

TEST_P(TutorialStoredTest, OnlyAnAbsentOrZeroValuePlaysOtherwiseTheStartDistrictIsFilled)
{
    const StoredCase c = GetParam();
    settings.SetInt(Key, c.stored);
    Build();
    const Kiln::Vector3 cameraBefore = CameraTransform().Position();
    RunFrames(1);
    const std::size_t startIndex = static_cast<std::size_t>(layout.startDistrictIndex);
    DistrictPatientSpawner* start = city.districts[startIndex].spawner;
    EXPECT_EQ(tutorial->Complete(), !c.plays);
    EXPECT_EQ(tutorial->FirstPatient() != nullptr, c.plays);
    EXPECT_EQ(CarEnterable(), !c.plays);
    EXPECT_EQ(Frozen(), c.plays);
    EXPECT_EQ(
        start->Patients().size(), c.plays ? 0u : static_cast<std::size_t>(layout.districts[startIndex].spawnAmount));
    RunSeconds(2.0f);
    EXPECT_EQ(markers.calls.empty(), !c.plays);
    if (!c.plays) {
        // Only the paramedic settling onto the ground moves the view.
        EXPECT_LT(glm::distance(CameraTransform().Position(), cameraBefore), 0.01f);
    }
    // Reading never writes.
    EXPECT_EQ(settings.GetInt(Key, -99), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialStoredTest,
    ::testing::Values(
        StoredCase { 0, true }, StoredCase { 1, false }, StoredCase { 5, false }, StoredCase { -3, false }));

TEST_F(TutorialTest, NoStoredValuePlaysAndStoresNothingOnTheWay)
{
    Build();
    RunFrames(1);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::FirstPatientFlight);
    RunSeconds(3.0f);
    EXPECT_FALSE(settings.HasKey(Key));
    EXPECT_FALSE(tutorial->LoadTutorialState());
    // The two helpers read and write the key as the steps do.
    tutorial->SaveTutorialState(true);
    EXPECT_EQ(settings.GetInt(Key, -1), 1);
    EXPECT_TRUE(tutorial->LoadTutorialState());
    tutorial->SaveTutorialState(false);
    EXPECT_EQ(settings.GetInt(Key, -1), 0);
}

TEST_F(TutorialTest, DuringAFlightOnlyTheTutorialMovesTheCameraAndItLandsOnTheRigsPivot)
{
    Build();
    RunFrames(1);
    ASSERT_EQ(tutorial->CurrentStage(), Stage::FirstPatientFlight);
    EXPECT_TRUE(city.cameraRig->IsCameraHeld());

    // The paramedic (and the pivot that follows it) is pushed while the camera is away: the
    // camera's path does not move with it, and it still arrives exactly over the sight.
    walker->WalkTo(city.paramedic.root->Transform().Position() + Kiln::Vector3 { 2.0f, 0.0f, 0.0f });
    ASSERT_TRUE(RunUntil([&] { return !markers.calls.empty(); }));
    EXPECT_NEAR(
        glm::distance(CameraTransform().Position(), city.tutorial.firstPatientCameraPivot->Transform().Position()),
        0.0f, 1e-3f);

    // It lands on the pivot where it is now, not where it was when the flight began, and hangs
    // under it again as the rig holds it.
    ASSERT_TRUE(RunUntil([&] { return !Frozen(); }));
    EXPECT_FALSE(city.cameraRig->IsCameraHeld());
    EXPECT_EQ(CameraTransform().Object().Parent(), city.paramedic.cameraPivot);
    EXPECT_EQ(CameraTransform().LocalPosition(), Kiln::Vector3(0.0f));
    EXPECT_NEAR(
        glm::distance(CameraTransform().Position(), city.paramedic.cameraPivot->Transform().Position()), 0.0f, 1e-4f);

    // Getting out during the hospital flight does not yank the camera out of the flight; it lands
    // on the paramedic's view, which is the rig's current pivot by then.
    PickUpFirstPatient();
    ASSERT_TRUE(RunUntil([&] { return CarEnterable() && !Frozen(); }));
    UnloadIntoAmbulance();
    TapEnterButton();
    ASSERT_EQ(tutorial->CurrentStage(), Stage::HospitalFlight);
    RunSeconds(0.5f);
    const Kiln::Vector3 midFlight = CameraTransform().Position();
    city.carInteraction.interaction->ExitCar();
    EXPECT_EQ(CameraTransform().Position(), midFlight);
    EXPECT_EQ(CameraTransform().Object().Parent(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return tutorial->Complete(); }));
    EXPECT_EQ(CameraTransform().Object().Parent(), city.paramedic.cameraPivot);
    EXPECT_EQ(CameraTransform().LocalPosition(), Kiln::Vector3(0.0f));
}

TEST_F(TutorialTest, APickUpDuringTheFirstFlightWaitsForItSoTheParamedicIsNeverLetGoMidFlight)
{
    // The first patient lies within the paramedic's reach: the pick-up wait runs out while the
    // first flight is still in the air.
    layout.tutorial.patient = layout.paramedic.position + Kiln::Vector3 { 0.0f, 0.0f, 1.6f };
    Build();
    RunFrames(1);
    const double start = Now() - Frame;
    ASSERT_TRUE(RunUntil([&] { return city.paramedic.stacker->Patients().size() == 1; }, 2.4f));
    EXPECT_EQ(tutorial->CurrentStage(), Stage::FirstPatientFlight);

    // Held from the first frame until the second flight ends, 2.5 s after the first one did.
    double released = -1.0;
    bool carOpenedEarly = false;
    while (Now() - start < 6.0) {
        RunFrames(1);
        if (!Frozen() && released < 0.0)
            released = Now() - start;
        carOpenedEarly = carOpenedEarly || (CarEnterable() && released < 0.0);
    }
    EXPECT_NEAR(released, 5.0, 1.5 * Frame);
    EXPECT_FALSE(carOpenedEarly);
    EXPECT_TRUE(CarEnterable());
    ASSERT_EQ(markers.calls.size(), 2u);
    EXPECT_NEAR(markers.calls[1].at - start, 2.5 + 1.5, 1.5 * Frame);
}

TEST_F(TutorialTest, TheJoystickDoesNotWalkTheParamedicUntilTheFlightHasEnded)
{
    Build();
    RunFrames(1);
    const Kiln::Vector3 startAt = city.paramedic.root->Transform().Position();
    // A finger down and dragged up the screen, held through the flight.
    touch.Press({ 270.0f, 300.0f });
    touch.Move({ 270.0f, 420.0f });
    touch.Frames(1);
    while (Frozen()) {
        touch.Frames(1);
        ASSERT_LT(glm::distance(city.paramedic.root->Transform().Position(), startAt), 0.05f);
    }
    touch.Frames(30);
    EXPECT_GT(glm::distance(city.paramedic.root->Transform().Position(), startAt), 0.5f);
    touch.Release({ 270.0f, 420.0f });
}

} // namespace
} // namespace Orv::Wardhopper
