// The ambulance's tyres read back after real driving on the ground: they roll by the distance the
// car covers (forward and back), stand still with the car, and the front pair steers on the wheel
// objects above the roll.
#include "ambulance/ParkingBrake.h"
#include "animation/Animator.h"
#include "city/models/AmbulanceBuilder.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

#include <cmath>

namespace Orv::Wardhopper {
namespace {

class AmbulanceWheelRollTest : public Kiln::Testing::EngineFixture {
protected:
    AmbulanceWheelRollTest()
    {
        scene->Build([&] {
            Kiln::GameObject& ground = Make("Ground");
            ground.Transform().SetPosition({ 0.0f, -0.5f, 0.0f });
            ground.AddComponent<Kiln::BoxCollider>().SetSize({ 200.0f, 1.0f, 200.0f });
        });
        car = BuildAmbulance(*scene, { 0.0f, 0.0f, 0.0f }, Kiln::Math::Identity(), {});
        // The test drives the parked car's body by hand, which its parking brake would undo.
        car.brake->SetEnabled(false);
        RunSeconds(0.3f); // settled on the ground
    }

    // Radians a tyre has turned about its axle since it was built, forward positive, in -pi..pi.
    float Rolled(int wheel) const
    {
        static const char* names[4] = { "TyreFrontLeft", "TyreFrontRight", "TyreRearLeft", "TyreRearRight" };
        const Kiln::GameObject* tyre = car.wheelObjects[static_cast<std::size_t>(wheel)]->FindChild(names[wheel]);
        const Kiln::Quaternion rest = Kiln::Math::Euler(0.0f, 0.0f, 90.0f);
        // The point on top of the tyre at rest, where the roll has taken it (in the wheel's frame).
        const Kiln::Vector3 top
            = tyre->Transform().LocalRotation() * glm::inverse(rest) * Kiln::Vector3 { 0.0f, 1.0f, 0.0f };
        return std::atan2(top.z, top.y);
    }

    // Drives at `speed` m/s along the car's facing for `seconds`; returns the metres covered.
    float Drive(float speed, float seconds)
    {
        const float from = car.root->Transform().Position().z;
        const int frames = static_cast<int>(std::lround(seconds / FrameTime));
        for (int i = 0; i < frames; ++i) {
            car.body->SetVelocity({ 0.0f, 0.0f, speed });
            RunFrames(1);
        }
        return car.root->Transform().Position().z - from;
    }

    AmbulanceParts car;
};

TEST_F(AmbulanceWheelRollTest, TyresRollByTheDistanceCoveredAndStopWithTheCar)
{
    const float radius = AmbulanceTuning {}.wheelRadius;
    for (int wheel = 0; wheel < 4; ++wheel)
        EXPECT_NEAR(Rolled(wheel), 0.0f, 1e-3f) << "wheel " << wheel;

    const float forward = Drive(4.0f, 0.25f);
    ASSERT_GT(forward, 0.8f);
    const float rolled = Rolled(0);
    // The state reads the body's speed a frame behind its move: a frame's worth of slack.
    EXPECT_NEAR(rolled, forward / radius, 4.0f * FrameTime / radius);
    for (int wheel = 1; wheel < 4; ++wheel)
        EXPECT_NEAR(Rolled(wheel), rolled, 1e-3f) << "wheel " << wheel;

    Drive(0.0f, 0.3f);
    const float standing = Rolled(2);
    Drive(0.0f, 0.3f);
    EXPECT_NEAR(Rolled(2), standing, 1e-3f) << "a standing car turns no tyre";

    const float back = Drive(-3.0f, 0.2f);
    ASSERT_LT(back, -0.4f);
    EXPECT_NEAR(Rolled(2), standing + back / radius, 4.0f * FrameTime / radius) << "reversing rolls them back";
}

TEST_F(AmbulanceWheelRollTest, SteeringTurnsTheFrontWheelsAboveARollingTyre)
{
    car.wheelObjects[0]->Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, 30.0f, 0.0f));
    Drive(4.0f, 0.2f);
    // The tyre's axle (its own y) stays square to the steered wheel while it rolls.
    const Kiln::GameObject* tyre = car.wheelObjects[0]->FindChild("TyreFrontLeft");
    const Kiln::Vector3 axle = tyre->Transform().Rotation() * Kiln::Vector3 { 0.0f, 1.0f, 0.0f };
    const Kiln::Vector3 wheelSide = car.wheelObjects[0]->Transform().Rotation() * Kiln::Vector3 { 1.0f, 0.0f, 0.0f };
    EXPECT_GT(std::abs(glm::dot(axle, wheelSide)), 0.999f);
    EXPECT_GT(std::abs(Rolled(0)), 0.5f);
}

} // namespace
} // namespace Orv::Wardhopper
