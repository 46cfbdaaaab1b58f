// The full-stack marker on the shipped city, played by touches as a returning player: the stack
// filled by real pick-ups in the start district shows "MAX" over the paramedic, and it stays
// shown while the full stack walks up to a patient it cannot take; a stack with room shows none.
#include "city/CityAssets.h"
#include "districts/DistrictPatientSpawner.h"
#include "feedback/MaxMarkerFollower.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "support/ShippedCityPlay.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper {
namespace {

class FullStackInTheCityTest : public Testing::ShippedCityPlay {
protected:
    const DistrictPatientSpawner& StartDistrict() const
    {
        const CityAssets& assets = *engine.Scenes().FindObjectOfType<CityAssets>();
        return *city->districts[static_cast<std::size_t>(assets.Layout().startDistrictIndex)].spawner;
    }

    const Patient* NearestLying() const
    {
        const Patient* nearest = nullptr;
        float best = 1e9f;
        for (const Patient* patient : StartDistrict().Patients()) {
            const float d = glm::length(Flat(patient->Transform().Position() - paramedic->Transform().Position()));
            if (d < best) {
                best = d;
                nearest = patient;
            }
        }
        return nearest;
    }

    // Steers at whichever patient lies nearest until the stack holds `count`.
    bool PickUpUntil(std::size_t count)
    {
        const PatientsStacker& stacker = *city->paramedic.stacker;
        touch.Press(StickHome);
        const bool done = RunUntil(
            [&] {
                if (stacker.Patients().size() >= count)
                    return true;
                const Patient* patient = NearestLying();
                if (!patient)
                    return false;
                const Kiln::Vector3 way
                    = glm::normalize(Flat(patient->Transform().Position() - paramedic->Transform().Position()));
                touch.Move(StickHome + Kiln::Vector2 { way.x, way.z } * Push);
                return false;
            },
            25.0f);
        touch.Release(StickHome);
        return done;
    }

    bool MaxShown() const { return city->markers.fullStackMarker->Object().ActiveInHierarchy(); }

    // Screen pixels between the "MAX" marker and the paramedic's anchor over the head.
    float MaxFromAnchor() const
    {
        const Kiln::Vector3 s = engine.Scenes().FindObjectOfType<Kiln::Camera>()->WorldToScreenPoint(city->paramedic.maxCapacityAnchor->Transform().Position());
        return glm::length(city->markers.fullStackMarker->ScreenPosition() - Kiln::Vector2 { s.x, s.y });
    }
};

TEST_F(FullStackInTheCityTest, AStackFilledByPickUpsShowsMaxOverTheParamedicPastALyingPatient)
{
    TapToPlay();
    const PatientsStacker& stacker = *city->paramedic.stacker;
    const std::size_t capacity = static_cast<std::size_t>(stacker.CharacterCapacity());
    ASSERT_GE(capacity, 2u);
    const std::size_t perSpawn = static_cast<std::size_t>(StartDistrict().MaxSpawnAmount());
    ASSERT_LT(perSpawn, capacity) << "the start district alone does not fill the stack in one go";
    ASSERT_EQ(StartDistrict().Patients().size(), perSpawn);

    // Round the garden wall by the road, then everything the start district has out.
    const Kiln::Vector3 byTheDistrict { -1.5f, 0.0f, 9.0f };
    ASSERT_TRUE(SteerTo(*paramedic, byTheDistrict, 0.6f, 10.0f));
    ASSERT_TRUE(PickUpUntil(perSpawn));
    EXPECT_FALSE(MaxShown()) << "room left on the back";

    // Out to the road and in again: the district lays its patients anew.
    ASSERT_TRUE(SteerTo(*paramedic, byTheDistrict, 0.6f, 10.0f));
    ASSERT_TRUE(SteerTo(*paramedic, { -9.0f, 0.0f, 11.75f }, 0.6f, 10.0f,
        [&] { return !StartDistrict().Patients().empty(); }));
    ASSERT_TRUE(PickUpUntil(capacity));
    ASSERT_EQ(stacker.Patients().size(), capacity);
    Idle(0.2f);
    ASSERT_TRUE(MaxShown()) << "the stack is full";
    EXPECT_LT(MaxFromAnchor(), 60.0f) << "over the paramedic's head";

    // Up to a patient still lying: it is not taken, and "MAX" says why.
    ASSERT_FALSE(StartDistrict().Patients().empty());
    const Patient* left = NearestLying();
    ASSERT_TRUE(SteerTo(*paramedic, left->Transform().Position(), 1.3f, 10.0f));
    Idle(stacker.StackWaitTime() + 0.5f);
    EXPECT_EQ(stacker.Patients().size(), capacity);
    EXPECT_TRUE(left->Object().ActiveInHierarchy());
    EXPECT_TRUE(MaxShown());
    EXPECT_LT(MaxFromAnchor(), 120.0f) << "still by the paramedic on screen";
    const Kiln::ScreenRect max = city->markers.fullStackMarker->ScreenRectangle();
    EXPECT_GE(max.min.x, 0.0f);
    EXPECT_LE(max.max.x, 540.0f);
    EXPECT_GE(max.min.y, 0.0f);
    EXPECT_LE(max.max.y, 960.0f);
}

} // namespace
} // namespace Orv::Wardhopper
