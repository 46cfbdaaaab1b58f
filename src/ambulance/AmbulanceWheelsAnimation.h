#pragma once
// AmbulanceWheelsAnimation: turns the two front wheels toward the heading the car is steered to,
// up to 40 degrees either way. The wheels keep their last angle while there is no heading.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {
class GameObject;
}

namespace Orv::Wardhopper {

class CarMovement;

class AmbulanceWheelsAnimation : public Kiln::Component {
public:
    // Degrees of steer at a heading straight to the car's side.
    static constexpr float MaxSteerAngle = 40.0f;

    // Scene data.
    void SetLeftWheel(Kiln::GameObject* wheel) { _leftWheel = wheel; }
    void SetRightWheel(Kiln::GameObject* wheel) { _rightWheel = wheel; }
    void SetMovement(CarMovement* movement) { _movement = movement; }

    // Follows the car's OnDirectionChanged from its first enable for as long as the scene lives:
    // the wheels and the car are parts of one object and go together.
    void OnEnable() override;

private:
    void RotateWheels(Kiln::Vector3 direction, Kiln::Vector3 right);

    Kiln::GameObject* _leftWheel = nullptr;
    Kiln::GameObject* _rightWheel = nullptr;
    CarMovement* _movement = nullptr;
    bool _subscribed = false;
};

} // namespace Orv::Wardhopper
