// The tutorial in the real game scene across runs: a first run plays it; a run closed in the middle
// of a flight leaves nothing stored and the next run starts it again from the first flight; a run
// that finishes it stores it, and the run after that only fills the start district.
#include "ambulance/CharacterCarInteraction.h"
#include "character/CameraManager.h"
#include "city/screens/MarkersBuilder.h"
#include "character/CharacterMovement.h"
#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "districts/DistrictPatientSpawner.h"
#include "feedback/FirstRunHints.h"
#include "feedback/MaxMarkerFollower.h"
#include "feedback/Tutorial.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"
#include "support/Walker.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <functional>

namespace Orv::Wardhopper {
namespace {

using Stage = Tutorial::Stage;
constexpr const char* Key = "IsTutorialComplete";

class TutorialRunTest : public Kiln::Testing::EngineFixture {
protected:
    TutorialRunTest()
    {
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
    }

    bool RunUntil(const std::function<bool()>& done, float limit = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done())
                return true;
            RunFrames(1);
        }
        return done();
    }

    // Loads the game scene (from the boot scene the first time) and runs until the city's
    // tutorial has had its first frame.
    void StartRun(bool boot)
    {
        engine.Scenes().LoadScene(boot ? BootSceneBuildIndex : GameSceneBuildIndex);
        // The load replaces the scene at the start of the next frame.
        RunFrames(1);
        tutorial = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            assets = engine.Scenes().FindObjectOfType<CityAssets>();
            tutorial = assets && assets->City().tutorial.tutorial ? assets->City().tutorial.tutorial : nullptr;
            return tutorial && tutorial->CurrentStage() != Stage::NotStarted;
        }));
        RunFrames(1);
    }

    const CityParts& City() const { return assets->City(); }

    void WalkTo(const Kiln::Vector3& target)
    {
        walker->WalkTo(target);
        ASSERT_TRUE(RunUntil([&] { return walker->Arrived(); })) << "not at " << target.x << ", " << target.z;
    }

    // The paramedic given a test walker, and "TAP TO PLAY" tapped once the title answers.
    void WalkerAndTapToPlay()
    {
        walker = &City().paramedic.root->AddComponent<Kiln::Testing::Walker>();
        walker->speed = 4.0f;
        auto* window = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
        ASSERT_TRUE(RunUntil([&] {
            return window->TapToPlayButton()->Object().ActiveInHierarchy() && window->IsShown()
                && window->WindowCanvasGroup()->Interactable();
        }));
        touch.Tap({ 270.0f, 300.0f });
    }

    // From the first flight to the middle of the hospital flight, as a player would (the paramedic
    // walked by a test walker; the pick-up, the hand-over and the enter tap are the game's own).
    void PlayIntoTheHospitalFlight()
    {
        ASSERT_NO_FATAL_FAILURE(WalkerAndTapToPlay());
        auto* window = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
        ASSERT_FALSE(window->TapToPlayButton()->Object().ActiveInHierarchy());
        ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStage() == Stage::WaitingForPickUp; }));

        WalkTo(tutorial->FirstPatient()->Transform().Position() - Kiln::Vector3 { 0.0f, 0.0f, 0.6f });
        ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStage() == Stage::WaitingForEntry; }));
        const Kiln::Vector3 zone = City().ambulance.receiveZone->Object().Transform().Position();
        WalkTo({ City().paramedic.root->Transform().Position().x, 0.0f, zone.z - 1.0f });
        WalkTo({ zone.x, 0.0f, zone.z - 0.6f });
        Kiln::Image* enter = City().carInteraction.enterCarImage;
        ASSERT_TRUE(RunUntil([&] { return enter->Object().ActiveInHierarchy(); }, 8.0f));
        RunSeconds(0.5f);
        touch.Tap(enter->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
        ASSERT_EQ(tutorial->CurrentStage(), Stage::HospitalFlight);
        RunSeconds(1.0f);
    }

    CityAssets* assets = nullptr;
    Tutorial* tutorial = nullptr;
    Kiln::Testing::Walker* walker = nullptr;
    Kiln::Testing::TouchScript touch { engine };
};

TEST_F(TutorialRunTest, ARunClosedMidFlightStartsAgainCleanlyAndAFinishedOneIsNotPlayedAgain)
{
    StartRun(true);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::FirstPatientFlight);
    EXPECT_FALSE(City().carInteraction.root->ActiveInHierarchy());
    PlayIntoTheHospitalFlight();
    ASSERT_FALSE(tutorial->Complete());
    EXPECT_FALSE(settings.HasKey(Key));

    // Closed in the middle of the last flight: the next run knows nothing of the first.
    StartRun(false);
    EXPECT_FALSE(settings.HasKey(Key));
    EXPECT_EQ(tutorial->CurrentStage(), Stage::FirstPatientFlight);
    EXPECT_FALSE(tutorial->Complete());
    EXPECT_FALSE(City().carInteraction.root->ActiveInHierarchy());
    EXPECT_TRUE(City().paramedic.movement->StopMovement());
    EXPECT_TRUE(City().cameraRig->IsCameraHeld());

    // This time it is played to the end.
    PlayIntoTheHospitalFlight();
    ASSERT_TRUE(RunUntil([&] { return tutorial->Complete(); }, 3.0f));
    EXPECT_EQ(settings.GetInt(Key, -1), 1);

    // The run after that: no flight, the car open, the start district filled on the first frame.
    StartRun(false);
    EXPECT_TRUE(tutorial->Complete());
    EXPECT_EQ(tutorial->FirstPatient(), nullptr);
    EXPECT_TRUE(City().carInteraction.root->ActiveInHierarchy());
    EXPECT_FALSE(City().paramedic.movement->StopMovement());
    EXPECT_FALSE(City().cameraRig->IsCameraHeld());
    const CityLayout& layout = assets->Layout();
    const DistrictParts& start = City().districts.at(static_cast<std::size_t>(layout.startDistrictIndex));
    EXPECT_EQ(start.spawner->Patients().size(),
        static_cast<std::size_t>(layout.districts[static_cast<std::size_t>(layout.startDistrictIndex)].spawnAmount));
}

TEST_F(TutorialRunTest, AFullStackMarkerFollowsTheParamedicWhileTheCameraFliesToTheAmbulance)
{
    StartRun(true);
    // One patient fills the stack, so the first pick-up both fills it and starts the flight.
    City().paramedic.stacker->SetCharacterCapacity(1);
    ASSERT_NO_FATAL_FAILURE(WalkerAndTapToPlay());
    ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStage() == Stage::WaitingForPickUp; }));
    WalkTo(tutorial->FirstPatient()->Transform().Position() - Kiln::Vector3 { 0.0f, 0.0f, 0.6f });
    ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStage() == Stage::AmbulanceFlight; }));

    const MarkersParts& markers = City().markers;
    ASSERT_TRUE(markers.maxMarker->IsShown());
    const Kiln::Camera& camera = *City().cameraRig->Camera();
    const Kiln::GameObject& anchor = *City().paramedic.maxCapacityAnchor;
    // Through the flight the camera moves and the marker stays on the paramedic's anchor.
    float travelled = 0.0f;
    Kiln::Vector2 last = markers.fullStackMarker->ScreenPosition();
    while (tutorial->CurrentStage() == Stage::AmbulanceFlight) {
        RunFrames(1);
        const Kiln::Vector3 s = camera.WorldToScreenPoint(anchor.Transform().Position());
        const Kiln::Vector2 at = markers.fullStackMarker->ScreenPosition();
        ASSERT_NEAR(at.x, s.x, 0.5f);
        ASSERT_NEAR(at.y, s.y, 0.5f);
        travelled += glm::length(at - last);
        last = at;
    }
    EXPECT_GT(travelled, 100.0f) << "the camera's flight moves the paramedic across the screen";
}

TEST_F(TutorialRunTest, AFirstRunShowsHoldAndDragUntilTheFirstDragAndTheBackDoorUntilTheFirstLoad)
{
    StartRun(true);
    const HintsParts& hints = City().hints;
    auto* window = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
    ASSERT_TRUE(RunUntil([&] {
        return window->TapToPlayButton()->Object().ActiveInHierarchy() && window->IsShown()
            && window->WindowCanvasGroup()->Interactable();
    }));
    touch.Tap({ 270.0f, 300.0f });
    EXPECT_FALSE(hints.dragHint->ActiveInHierarchy()) << "not while the camera shows the first patient";
    ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStage() == Stage::WaitingForPickUp; }));
    RunFrames(1);
    EXPECT_TRUE(hints.dragHint->ActiveInHierarchy());
    EXPECT_FALSE(hints.loadHint->Object().ActiveInHierarchy());

    // The first drag of the joystick walks the paramedic and the hint goes for good.
    const Kiln::Vector2 from { 270.0f, 300.0f };
    touch.Press(from);
    touch.Move(from + Kiln::Vector2 { 0.0f, 60.0f });
    touch.Frames(20);
    touch.Release(from + Kiln::Vector2 { 0.0f, 60.0f });
    RunFrames(1);
    EXPECT_FALSE(hints.dragHint->ActiveInHierarchy());

    // With the first patient on its back the back door is marked, once the camera is back.
    walker = &City().paramedic.root->AddComponent<Kiln::Testing::Walker>();
    walker->speed = 4.0f;
    WalkTo(tutorial->FirstPatient()->Transform().Position() - Kiln::Vector3 { 0.0f, 0.0f, 0.6f });
    ASSERT_TRUE(RunUntil([&] { return tutorial->CurrentStage() == Stage::WaitingForEntry; }));
    RunFrames(1);
    ASSERT_TRUE(hints.loadHint->Object().ActiveInHierarchy());
    const Kiln::Camera& camera = *City().cameraRig->Camera();
    const Kiln::Vector3 door = camera.WorldToScreenPoint(City().ambulance.receiveZone->Object().Transform().Position());
    EXPECT_NEAR(hints.loadHint->ScreenPosition().x, door.x, 0.5f);
    EXPECT_NEAR(hints.loadHint->ScreenPosition().y, door.y, 0.5f);
    EXPECT_FALSE(hints.dragHint->ActiveInHierarchy()) << "a drag once made is not asked for again";

    // Handed over at the back door: the mark goes for good.
    const Kiln::Vector3 zone = City().ambulance.receiveZone->Object().Transform().Position();
    WalkTo({ City().paramedic.root->Transform().Position().x, 0.0f, zone.z - 1.0f });
    WalkTo({ zone.x, 0.0f, zone.z - 0.6f });
    ASSERT_TRUE(RunUntil([&] { return City().paramedic.stacker->Patients().empty(); }, 6.0f));
    RunFrames(1);
    EXPECT_FALSE(hints.loadHint->Object().ActiveInHierarchy());
}

TEST_F(TutorialRunTest, AReturningPlayerSeesNeitherFirstRunHint)
{
    settings.SetInt(Key, 1);
    StartRun(true);
    RunSeconds(3.0f);
    EXPECT_FALSE(City().hints.dragHint->ActiveInHierarchy());
    EXPECT_FALSE(City().hints.loadHint->Object().ActiveInHierarchy());
}

} // namespace
} // namespace Orv::Wardhopper
