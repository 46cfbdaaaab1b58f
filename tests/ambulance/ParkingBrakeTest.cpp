// The ambulance parked in the shipped city, pushed by the paramedic and driven into a wall through
// real contacts: the game's own scene, moved only by injected touches. A parked car holds its
// place; a car left rolling stops as it does when the stick is let go; nothing goes through a
// wall.
#include "ambulance/CarMovement.h"
#include "city/models/AmbulanceBuilder.h"
#include "physics/Rigidbody.h"
#include "support/ShippedCityPlay.h"

#include <algorithm>

namespace Orv::Wardhopper {
namespace {

using ParkingBrakeTest = Testing::ShippedCityPlay;

TEST_F(ParkingBrakeTest, AParkedCarWalkedIntoHoldsItsPlace)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    ASSERT_FALSE(city->carInteraction.interaction->IsDriving());
    const Kiln::Vector3 parked = Flat(car->Transform().Position());
    // Beside the car's left (west) side, level with its middle, then three seconds of running
    // into it eastwards, from the side and at a slant, the way a player brushes past.
    const Kiln::Vector3 left = car->Transform().Right() * -1.0f;
    ASSERT_TRUE(SteerTo(*paramedic, parked + left * 2.2f, 0.3f, 10.0f));
    touch.Press(StickHome);
    for (int frame = 0; frame < 120; ++frame)
        HoldToward(-left);
    for (int frame = 0; frame < 60; ++frame)
        HoldToward(-left + car->Transform().Forward() * 0.5f);
    touch.Release(StickHome);
    // The paramedic was against the car, not beside it: the body was in contact.
    const Kiln::Vector3 medic = Flat(paramedic->Transform().Position());
    EXPECT_LT(glm::dot(medic - parked, -left), -1.0f);
    EXPECT_GT(glm::dot(medic - parked, -left), -2.0f);

    // Pushed while the stick was held, and then: nothing. No drift, no glide.
    EXPECT_LT(glm::length(Flat(car->Transform().Position()) - parked), 0.05f);
    Idle(5.0f);
    EXPECT_LT(glm::length(Flat(car->Transform().Position()) - parked), 0.05f);
    EXPECT_LT(glm::length(Flat(city->ambulance.body->Velocity())), 0.01f);
    EXPECT_FALSE(panelOpened) << "the car must not wander into the upgrade zone";
}

TEST_F(ParkingBrakeTest, ACarLeftRollingStopsAsWhenTheStickIsLetGoAndThenHolds)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    GetIn();
    // Up the avenue from the start, getting out at speed.
    touch.Press(StickHome);
    for (int frame = 0; frame < 50; ++frame)
        HoldToward({ 0.0f, 0.0f, 1.0f });
    const CarMovement& movement = *city->ambulance.movement;
    const float speed = movement.CurrentSpeed();
    ASSERT_GT(speed, 3.0f);
    touch.Release(StickHome);
    const Kiln::Vector3 leftAt = Flat(car->Transform().Position());
    Tap(*city->carInteraction.exitCarButton);
    ASSERT_FALSE(city->carInteraction.interaction->IsDriving());

    // The speed falls by half the deceleration per second, as with the stick let go: v^2 / D
    // metres, and a few frames' worth of rolling before the tap landed.
    Idle(3.0f);
    const Kiln::Vector3 stoppedAt = Flat(car->Transform().Position());
    const float rolled = glm::length(stoppedAt - leftAt);
    EXPECT_LT(rolled, speed * speed / movement.Deceleration() + speed * 0.1f);
    EXPECT_LT(glm::length(Flat(city->ambulance.body->Velocity())), 0.01f);
    Idle(5.0f);
    EXPECT_LT(glm::length(Flat(car->Transform().Position()) - stoppedAt), 0.01f);
}

TEST_F(ParkingBrakeTest, DrivenIntoAWallItStopsThereAndIsNotPushedThrough)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    GetIn();
    // North up the avenue at full stick into the hospital's front wall, and on against it.
    const LayoutHospital& hospital = engine.Scenes().FindObjectOfType<CityAssets>()->Layout().hospital;
    const float wall = hospital.center.z - hospital.size.z * 0.5f;
    const float halfLength = AmbulanceTuning {}.bodySize.z * 0.5f;
    touch.Press(StickHome);
    float furthest = -1e9f;
    for (int frame = 0; frame < 300; ++frame) {
        HoldToward({ 0.0f, 0.0f, 1.0f });
        furthest = std::max(furthest, car->Transform().Position().z + halfLength);
    }
    touch.Release(StickHome);
    EXPECT_GT(furthest, wall - 0.3f) << "the car reached the wall";
    EXPECT_LT(furthest, wall + 0.2f)
        << "and did not go into it (the solver lets a pressing body sink a few centimetres)";

    // Got out against the wall, the paramedic runs into the car's back, toward the wall.
    Idle(1.0f);
    Tap(*city->carInteraction.exitCarButton);
    ASSERT_FALSE(city->carInteraction.interaction->IsDriving());
    const Kiln::Vector3 parked = Flat(car->Transform().Position());
    const Kiln::Vector3 behind = parked - Kiln::Vector3 { 0.0f, 0.0f, halfLength + 1.5f };
    ASSERT_TRUE(SteerTo(*paramedic, behind - Kiln::Vector3 { 2.5f, 0.0f, 0.0f }, 0.3f, 10.0f));
    ASSERT_TRUE(SteerTo(*paramedic, behind, 0.3f, 10.0f));
    touch.Press(StickHome);
    for (int frame = 0; frame < 120; ++frame) {
        HoldToward({ 0.0f, 0.0f, 1.0f });
        furthest = std::max(furthest, car->Transform().Position().z + halfLength);
    }
    touch.Release(StickHome);
    Idle(2.0f);
    EXPECT_LT(furthest, wall + 0.2f);
    EXPECT_LT(glm::length(Flat(car->Transform().Position()) - parked), 0.05f);
}

} // namespace
} // namespace Orv::Wardhopper
