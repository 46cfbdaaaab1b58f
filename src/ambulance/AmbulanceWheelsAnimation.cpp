#include "ambulance/AmbulanceWheelsAnimation.h"

#include "ambulance/CarMovement.h"
#include "scene/GameObject.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper {

void AmbulanceWheelsAnimation::OnEnable()
{
    // Once: a second subscription would only turn the wheels to the same angle twice.
    if (_subscribed || !_movement)
        return;
    _movement->OnDirectionChanged.Subscribe(this, &AmbulanceWheelsAnimation::RotateWheels);
    _subscribed = true;
}

void AmbulanceWheelsAnimation::RotateWheels(Kiln::Vector3 direction, Kiln::Vector3 right)
{
    // Positive toward the car's right: a positive turn about y takes +z toward +x.
    const float angle = glm::dot(direction, right) * MaxSteerAngle;
    const Kiln::Quaternion steer = Kiln::Math::Euler(0.0f, angle, 0.0f);
    if (_leftWheel)
        _leftWheel->Transform().SetLocalRotation(steer);
    if (_rightWheel)
        _rightWheel->Transform().SetLocalRotation(steer);
}

} // namespace Orv::Wardhopper
