// The game as it starts on the shipped city: the start district's patients are marked, the
// ambulance marker shows its load, a gain flies into the counter at the top of the screen and the
// effects listen to the city's paramedic, car and hospital.
#include "city/GameScenes.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/MoneyHandler.h"
#include "feedback/AmbulanceCapacityMarker.h"
#include "feedback/FlyMoneyView.h"
#include "feedback/MarkerView.h"
#include "feedback/MarkersSpawner.h"
#include "feedback/VFXPlayer.h"
#include "patients/Patient.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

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

} // namespace
} // namespace Orv::Wardhopper
