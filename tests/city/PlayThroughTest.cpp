// The first loop of the game on the shipped city, played as a player plays it: only injected
// touches (the joystick, "TAP TO PLAY", the enter and exit buttons) move anything. The test
// reads what a player sees (where things stand, which buttons are up, the money) to decide
// where to steer, the way a person looks at the screen.
#include "ambulance/Ambulance.h"
#include "ambulance/CharacterCarInteraction.h"
#include "character/CameraManager.h"
#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/MoneyHandler.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "support/ShippedCityPlay.h"
#include "ui/CanvasGroup.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

#include <functional>

namespace Orv::Wardhopper {
namespace {

// The shipped city played by touches as a returning player (the fixture taps "TAP TO PLAY").
class PlayThroughTest : public Testing::ShippedCityPlay {
protected:
    const DistrictPatientSpawner& StartDistrict() const
    {
        return *city->districts[static_cast<std::size_t>(Assets().Layout().startDistrictIndex)].spawner;
    }

    const CityAssets& Assets() const { return *engine.Scenes().FindObjectOfType<CityAssets>(); }
};

TEST_F(PlayThroughTest, WalkCarryLoadDriveDeliverAndGetOut)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    const Kiln::GameObject& paramedic = *city->paramedic.root;
    PatientsStacker& stacker = *city->paramedic.stacker;
    Ambulance& ambulance = *city->ambulance.ambulance;
    const CharacterCarInteraction& interaction = *city->carInteraction.interaction;
    const Kiln::GameObject& enterButton = city->carInteraction.enterCarButton->Object();
    const Kiln::GameObject& exitButton = city->carInteraction.exitCarButton->Object();
    const int moneyAtStart = MoneyHandler::MoneyData().Value();

    // The start district has its patients out; the garden wall in front of it is walked round
    // by the road.
    ASSERT_FALSE(StartDistrict().Patients().empty());
    const Kiln::Vector3 byTheDistrict { -1.5f, 0.0f, 9.0f };
    ASSERT_TRUE(SteerTo(paramedic, byTheDistrict, 0.6f, 10.0f));

    // To whichever patient lies nearest, until it is on the back.
    const auto nearestLying = [&]() -> const Patient* {
        const Patient* nearest = nullptr;
        float best = 1e9f;
        for (const Patient* patient : StartDistrict().Patients()) {
            const float d = glm::length(patient->Transform().Position() - paramedic.Transform().Position());
            if (d < best) {
                best = d;
                nearest = patient;
            }
        }
        return nearest;
    };
    touch.Press(StickHome);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!stacker.Patients().empty())
                return true;
            const Patient* patient = nearestLying();
            if (!patient)
                return false;
            Kiln::Vector3 left = patient->Transform().Position() - paramedic.Transform().Position();
            left.y = 0.0f;
            const Kiln::Vector3 way = glm::normalize(left);
            touch.Move(StickHome + Kiln::Vector2 { way.x, way.z } * Push);
            return false;
        },
        20.0f));
    touch.Release(StickHome);
    ASSERT_EQ(stacker.Patients().size(), 1u);
    const int value = Assets().Layout().tuning.PatientValue(stacker.Patients()[0]->Type());

    // Back to the road, then round to the back door.
    ASSERT_TRUE(SteerTo(paramedic, byTheDistrict, 0.6f, 15.0f));
    const Kiln::Vector3 zone = city->ambulance.receiveZone->Object().Transform().Position();
    ASSERT_TRUE(SteerTo(paramedic, { -1.5f, 0.0f, zone.z }, 0.5f, 10.0f));
    ASSERT_TRUE(
        SteerTo(paramedic, zone, 0.0f, 10.0f, [&] { return stacker.IsHandingOver() || stacker.Patients().empty(); }));
    ASSERT_TRUE(RunUntil([&] { return ambulance.CurrentPatientsAmount() == 1; }, 5.0f));
    EXPECT_TRUE(stacker.Patients().empty());

    // Empty hands at the car: the enter button is offered; tapping it hands the joystick over.
    ASSERT_TRUE(RunUntil([&] { return enterButton.ActiveInHierarchy(); }, 2.0f));
    Tap(*city->carInteraction.enterCarButton);
    ASSERT_TRUE(interaction.IsDriving());
    EXPECT_FALSE(paramedic.ActiveInHierarchy());
    EXPECT_TRUE(exitButton.ActiveInHierarchy());

    // Up the avenue into the hospital's forecourt; the patients walk in and are paid for.
    const Kiln::GameObject& car = *city->ambulance.root;
    const Kiln::Vector3 door = city->hospital.receivingPoint->Transform().Position();
    ASSERT_TRUE(
        SteerTo(car, { door.x + 0.5f, 0.0f, door.z - 3.0f }, 0.0f, 20.0f, [&] { return ambulance.IsTransferring(); }));
    EXPECT_FALSE(exitButton.ActiveInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return !ambulance.IsTransferring(); }, 6.0f));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), moneyAtStart + value);
    EXPECT_EQ(settings.GetInt("DataValue MoneyDataKey", -1), moneyAtStart + value);
    EXPECT_EQ(ambulance.CurrentPatientsAmount(), 0);

    // Out of the forecourt the exit button is back; getting out puts the paramedic at the exit
    // point with the camera on its view again.
    ASSERT_TRUE(SteerTo(car, { 1.5f, 0.0f, 5.0f }, 0.0f, 15.0f, [&] { return exitButton.ActiveInHierarchy(); }));
    RunSeconds(1.5f);
    const Kiln::Vector3 exitPoint = city->ambulance.exitPoint->Transform().Position();
    Tap(*city->carInteraction.exitCarButton);
    EXPECT_FALSE(interaction.IsDriving());
    EXPECT_TRUE(paramedic.ActiveInHierarchy());
    EXPECT_NEAR(paramedic.Transform().Position().x, exitPoint.x, 0.3f);
    EXPECT_NEAR(paramedic.Transform().Position().z, exitPoint.z, 0.3f);
    EXPECT_EQ(city->cameraRig->Camera()->Object().Parent(), city->paramedic.cameraPivot);
}

} // namespace
} // namespace Orv::Wardhopper
