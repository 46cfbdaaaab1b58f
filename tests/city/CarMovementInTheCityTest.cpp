// The shipped city's car, driven by the joystick from a standing start on the avenue: it is at
// its top speed about a second after the stick goes down, and stops within about three metres
// of letting go, so it neither crawls off nor overshoots the turns.
#include "ambulance/CarMovement.h"
#include "support/ShippedCityPlay.h"

namespace Orv::Wardhopper {
namespace {

using CarMovementInTheCityTest = Testing::ShippedCityPlay;

TEST_F(CarMovementInTheCityTest, FullStickReachesTopSpeedInASecondAndLettingGoStopsItInThreeMetres)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    GetIn();
    const CarMovement& movement = *city->ambulance.movement;
    ASSERT_EQ(movement.CurrentSpeed(), 0.0f);
    // North up the avenue, the way the car faces at the start: 14 m of straight road before the
    // hospital's wall.
    const Kiln::Vector3 from = Flat(car->Transform().Position());
    touch.Press(StickHome);
    float seconds = 0.0f, toOneAndAHalfMetres = -1.0f, toTopSpeed = -1.0f;
    while (seconds < 2.0f && toTopSpeed < 0.0f) {
        HoldToward({ 0.0f, 0.0f, 1.0f });
        seconds += FrameTime;
        if (toOneAndAHalfMetres < 0.0f && glm::length(Flat(car->Transform().Position()) - from) >= 1.5f)
            toOneAndAHalfMetres = seconds;
        if (movement.CurrentSpeed() >= movement.MaxSpeed())
            toTopSpeed = seconds;
    }
    ASSERT_GT(toTopSpeed, 0.0f) << "top speed not reached in 2 s";
    EXPECT_LT(toTopSpeed, 1.15f);
    EXPECT_GT(toOneAndAHalfMetres, 0.0f);
    EXPECT_LT(toOneAndAHalfMetres, 0.6f);

    touch.Release(StickHome);
    const Kiln::Vector3 letGo = Flat(car->Transform().Position());
    Idle(2.0f);
    EXPECT_EQ(movement.CurrentSpeed(), 0.0f);
    EXPECT_LT(glm::length(Flat(car->Transform().Position()) - letGo), 3.3f);
    EXPECT_GT(glm::length(Flat(car->Transform().Position()) - letGo), 1.0f) << "a stop, not a wall";
}

} // namespace
} // namespace Orv::Wardhopper
