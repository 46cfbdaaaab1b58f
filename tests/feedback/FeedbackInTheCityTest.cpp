// The game as it starts on the shipped city: the start district's patients are marked, the
// ambulance marker shows its load, a gain flies into the counter at the top of the screen and the
// effects listen to the city's paramedic, car and hospital.
#include "city/GameScenes.h"
#include "city/screens/MarkersBuilder.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/MoneyHandler.h"
#include "feedback/AmbulanceCapacityMarker.h"
#include "feedback/FlyMoneyView.h"
#include "feedback/MarkerView.h"
#include "feedback/MarkersSpawner.h"
#include "feedback/VFXPlayer.h"
#include "patients/Patient.h"
#include "render/Camera.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TargetsRoundTheView.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <cmath>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

class FeedbackInTheCityTest : public Kiln::Testing::EngineFixture {
protected:
    FeedbackInTheCityTest()
    {
        // A returning player: the start district is out and the markers are their own.
        settings.SetInt("IsTutorialComplete", 1);
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        RunSeconds(5.0f);
        spawner = engine.Scenes().FindObjectOfType<MarkersSpawner>();
    }
    MarkersSpawner* spawner = nullptr;
};

TEST_F(FeedbackInTheCityTest, TheStartDistrictsPatientsAndTheAmbulanceAreMarked)
{
    ASSERT_NE(spawner, nullptr);
    int lying = 0;
    for (DistrictPatientSpawner* district : DistrictPatientSpawner::AllPatientSpawners())
        for (Patient* patient : district->Patients()) {
            ++lying;
            MarkerView* marker = spawner->PatientMarker(*patient);
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->Object().ActiveInHierarchy());
            EXPECT_EQ(marker->Target(), &patient->Object());
        }
    EXPECT_GT(lying, 0) << "the start district lays its patients as the level loads";
    ASSERT_NE(spawner->AmbulanceMarker(), nullptr);
    EXPECT_TRUE(spawner->AmbulanceMarker()->Object().ActiveInHierarchy());
    const Kiln::GameObject* loadText = spawner->AmbulanceMarker()->Object().FindChild("Load")->FindChild("LoadText");
    EXPECT_EQ(loadText->GetComponent<Kiln::TextLabel>()->Text().substr(0, 2), "0/");
    ASSERT_NE(spawner->HospitalMarker(), nullptr);
    EXPECT_FALSE(spawner->HospitalMarker()->Object().ActiveInHierarchy());
    EXPECT_NE(engine.Scenes().FindObjectOfType<VFXPlayer>(), nullptr);
}

// A patient marker that lands on the ambulance marker's load (both held at one edge) is drawn
// see-through, so the load's count reads through it; the ambulance marker itself stays whole.
TEST_F(FeedbackInTheCityTest, APatientMarkerOverTheLoadIsSeeThrough)
{
    ASSERT_NE(spawner, nullptr);
    MarkerView* marker = nullptr;
    for (DistrictPatientSpawner* district : DistrictPatientSpawner::AllPatientSpawners())
        for (Patient* patient : district->Patients())
            if (!marker)
                marker = spawner->PatientMarker(*patient);
    ASSERT_NE(marker, nullptr);
    MarkerView* car = spawner->AmbulanceMarker();
    ASSERT_TRUE(car->Object().ActiveInHierarchy());
    RunFrames(1);
    const Kiln::UiRect& load = *car->Object().FindChild("Load")->GetComponent<Kiln::UiRect>();
    Kiln::Camera* camera = engine.Scenes().FindObjectOfType<Kiln::Camera>();
    Kiln::GameObject& target = spawner->Object().OwnerScene().CreateObject("On the load");
    marker->Init(&target, camera, { 540.0f, 960.0f });
    const auto aimAt = [&](Kiln::Vector2 pixels) {
        // Less the marker's lift, so the disc lands on `pixels`.
        const Kiln::Ray ray = camera->ScreenPointToRay(pixels - Kiln::Vector2 { 0.0f, MarkersTuning {}.patient.lift });
        target.Transform().SetPosition(ray.origin + ray.direction * 30.0f);
        RunFrames(1);
    };
    aimAt({ 270.0f, 480.0f });
    ASSERT_FALSE(marker->IsAtEdge());
    EXPECT_FALSE(marker->IsFaded());
    aimAt(load.ScreenRectangle().Center());
    ASSERT_LT(glm::length(marker->PlacedPosition() - load.ScreenRectangle().Center()), marker->DiscPixels() * 0.5f);
    EXPECT_TRUE(marker->IsFaded());
    EXPECT_FALSE(car->IsFaded()) << "the ambulance marker does not fade over its own load";
}

TEST_F(FeedbackInTheCityTest, AGainFliesIntoTheCounterAtTheTopOfTheScreen)
{
    FlyMoneyView* counter = engine.Scenes().FindObjectOfType<FlyMoneyView>();
    ASSERT_NE(counter, nullptr);
    Kiln::TextLabel* figure = counter->Object().GetComponentInChildren<Kiln::TextLabel>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Text(), "0");
    const Kiln::Vector2 at = figure->Object().GetComponent<Kiln::UiRect>()->ScreenPosition();
    EXPECT_GT(at.y, engine.Render().ScreenHeight() * 0.85f);
    MoneyHandler::AddMoney(35);
    RunSeconds(1.1f);
    EXPECT_EQ(figure->Text(), "35");
}

TEST_F(FeedbackInTheCityTest, AfterAResizeTheMarkersKeepToTheNewScreen)
{
    ASSERT_NE(spawner, nullptr);
    MarkerView* ambulance = spawner->AmbulanceMarker();
    // The ambulance far off to the east of the view: its marker is held at the right edge.
    Kiln::GameObject& car = *ambulance->Target();
    car.Transform().SetPosition(car.Transform().Position() + Kiln::Vector3 { 300.0f, 0.0f, 0.0f });
    RunFrames(2);
    ASSERT_TRUE(ambulance->IsAtEdge());
    const float oldRight = ambulance->PlacedPosition().x;
    ASSERT_GT(oldRight, engine.Render().ScreenWidth() * 0.9f);

    // The window widened while playing: in the frame after, every marker lies inside the new
    // screen's bounds and the ambulance's sits at the new right edge, not in the middle.
    const int width = engine.Render().ScreenWidth() * 2;
    engine.Render().SetScreenSize(width, engine.Render().ScreenHeight());
    RunFrames(1);
    EXPECT_FLOAT_EQ(ambulance->PlacedPosition().x, ambulance->XMax());
    EXPECT_GT(ambulance->PlacedPosition().x, static_cast<float>(width) * 0.9f);
    std::vector<MarkerView*> shown;
    spawner->Object().GetComponentsInChildren<MarkerView>(shown);
    ASSERT_GT(shown.size(), 1u);
    for (MarkerView* marker : shown) {
        EXPECT_GT(marker->XMax(), static_cast<float>(width) * 0.75f) << marker->Object().Name();
        EXPECT_GE(marker->PlacedPosition().x, marker->XMin());
        EXPECT_LE(marker->PlacedPosition().x, marker->XMax());
    }
}

// The top row's rectangles by name (the money pill, the gear, the level) on any canvas.
Kiln::ScreenRect RectNamed(Kiln::SceneManager& scenes, const std::string& name)
{
    for (Kiln::UiRect* rect : scenes.FindObjectsOfType<Kiln::UiRect>(true))
        if (rect->Object().Name() == name)
            return rect->ScreenRectangle();
    ADD_FAILURE() << "no " << name;
    return {};
}

bool Overlap(const Kiln::ScreenRect& a, const Kiln::ScreenRect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(FeedbackInTheCityTest, MarkersHeldAtTheEdgesLandOnNeitherTheCounterNorTheGearNorTheLevel)
{
    ASSERT_NE(spawner, nullptr);
    spawner->CreateHospitalMarker(true);
    MarkerView* patient = nullptr;
    std::vector<MarkerView*> all;
    spawner->Object().GetComponentsInChildren<MarkerView>(all);
    for (MarkerView* m : all)
        if (m != spawner->AmbulanceMarker() && m != spawner->HospitalMarker())
            patient = m;
    ASSERT_NE(patient, nullptr);
    const std::vector<Kiln::ScreenRect> row { RectNamed(engine.Scenes(), "Money"),
        RectNamed(engine.Scenes(), "Settings button"), RectNamed(engine.Scenes(), "HospitalLevel") };
    for (const Kiln::ScreenRect& r : row)
        ASSERT_GT(r.Size().x, 10.0f);

    Kiln::Camera* camera = engine.Scenes().FindObjectOfType<Kiln::Camera>();
    Kiln::GameObject& far = spawner->Object().OwnerScene().CreateObject("Far target");
    const Kiln::Vector2 screen { static_cast<float>(engine.Render().ScreenWidth()),
        static_cast<float>(engine.Render().ScreenHeight()) };
    for (MarkerView* marker : { patient, spawner->AmbulanceMarker(), spawner->HospitalMarker() }) {
        SCOPED_TRACE(marker->Object().Name());
        marker->Init(&far, camera, screen);
        // The marker is held along every edge and in every corner.
        Kiln::Testing::PlaceTargetsRoundTheView(*camera, far, [&] {
            RunFrames(1);
            ASSERT_TRUE(marker->IsAtEdge());
            const Kiln::ScreenRect disc
                = marker->Object().FindChild("Disc")->GetComponent<Kiln::UiRect>()->ScreenRectangle();
            for (const Kiln::ScreenRect& r : row)
                EXPECT_FALSE(Overlap(disc, r)) << "held at " << disc.Center().x << ", " << disc.Center().y;
        });
    }
}

TEST_F(FeedbackInTheCityTest, AMarkerAimedUnderTheCounterStandsBelowTheTopRowDrawnOverIt)
{
    ASSERT_NE(spawner, nullptr);
    spawner->CreateHospitalMarker(true);
    MarkerView* marker = spawner->HospitalMarker();
    Kiln::Camera* camera = engine.Scenes().FindObjectOfType<Kiln::Camera>();
    Kiln::GameObject& target = spawner->Object().OwnerScene().CreateObject("On the counter");
    marker->Init(&target, camera, { 540.0f, 960.0f });

    // A target seen right under the money pill: its marker stands below the top row, pointing up
    // at it, and is not drawn on the counter; then one in the middle of the view.
    const Kiln::ScreenRect money = RectNamed(engine.Scenes(), "Money");
    const Kiln::Vector2 onPill = money.Center() - Kiln::Vector2 { 0.0f, 50.0f }; // the marker's lift
    const Kiln::Ray ray = camera->ScreenPointToRay(onPill);
    target.Transform().SetPosition(ray.origin + ray.direction * 30.0f);
    RunFrames(1);
    EXPECT_TRUE(marker->IsAtEdge());
    EXPECT_LT(marker->PlacedPosition().y + marker->DiscPixels() * 0.5f, money.min.y);
    EXPECT_FALSE(marker->IsFaded());
    const Kiln::Ray middle = camera->ScreenPointToRay({ 270.0f, 480.0f });
    target.Transform().SetPosition(middle.origin + middle.direction * 30.0f);
    RunFrames(1);
    EXPECT_FALSE(marker->IsFaded());

    // Drawn over the counter: the markers come after it on the play screen.
    std::vector<const Kiln::GameObject*> order;
    const Kiln::GameObject* screen = spawner->Object().Parent()->Parent();
    for (const Kiln::GameObject* child : screen->Children())
        order.push_back(child);
    const auto at = [&](const char* name) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i]->Name() == name)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(at("Markers layer"), at("MoneyCounter"));
    EXPECT_GE(at("MoneyCounter"), 0);
}

} // namespace
} // namespace Orv::Wardhopper
