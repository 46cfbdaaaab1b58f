/*
 * Turns a heading sampled once per frame into body rotation and velocity in the physics steps.
 * Update stores the heading, which Turn and Move then share until the next frame replaces it.
 * Speed is kept here and not read back from the body, so a collision does not lower it.
 */
#include "ambulance/CarMovement.h"

#include "character/TouchInput.h"
#include "core/Engine.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper {

namespace {
bool IsZero(const Kiln::Vector3& v)
{
    // Compares the squared length, so vectors shorter than about 0.00001 count as zero.
    return glm::dot(v, v) < 1e-10f;
}

// Normalised linear interpolation along the shorter way round.
Kiln::Quaternion Nlerp(const Kiln::Quaternion& from, Kiln::Quaternion to, float t)
{
    // A quaternion and its negative are the same rotation; flipping the sign avoids blending the
    // long way round.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}
} // namespace

void CarMovement::Awake()
{
    _rigidbody = Object().GetComponent<Kiln::Rigidbody>();
    _slowDown = false;
}

void CarMovement::Update()
{
    // Read every frame, also while slowed, so the joystick sees each touch's phases.
    _direction = _input ? _input->GetDeltaInputVector() : Kiln::Vector3 { 0.0f };
    // A zero heading stops Turn and makes Move take its slowing branch.
    if (_slowDown)
        _direction = Kiln::Vector3 { 0.0f };
}

void CarMovement::FixedUpdate()
{
    Turn();
    if (++_frameCounter == 2) {
        _frameCounter = 0;
        Move();
    }
}

void CarMovement::Turn()
{
    if (IsZero(_direction) || !_rigidbody)
        return;
    _targetRotation = Kiln::Math::LookRotation(_direction, Kiln::Math::Up);
    // With a rate of 5 and a 0.02 s step, a tenth of the remaining turn is made; the clamp
    // prevents overshooting.
    const float fraction = Kiln::Math::Clamp01(_rotationSpeed * Engine().Time().FixedDeltaTime());
    _deltaRotation = Nlerp(Transform().Rotation(), _targetRotation, fraction);
    _rigidbody->MoveRotation(_deltaRotation);
}

void CarMovement::Move()
{
    const float step = Engine().Time().FixedDeltaTime();
    const Kiln::Vector3 forward = Transform().Forward();
    bool speedingUp = false;
    if (!IsZero(_direction)) {
        OnDirectionChanged.Raise(_direction, Transform().Right());
        speedingUp = glm::dot(forward, _direction) > ReverseThreshold;
    }
    if (speedingUp) {
        _currentSpeed += _acceleration * step;
        OnStartMoving.Raise();
    } else {
        _currentSpeed -= _deceleration * step;
        OnStopMoving.Raise();
    }
    // Clamped after the event, so a lowered MaxSpeed takes effect here, at the next move step.
    if (_currentSpeed > _maxSpeed)
        _currentSpeed = _maxSpeed;
    if (_currentSpeed < 0.0f)
        _currentSpeed = 0.0f;
    // Replaces the whole velocity, vertical part included, so fall speed does not build up across
    // move steps.
    if (_rigidbody)
        _rigidbody->SetVelocity(forward * _currentSpeed + Kiln::Vector3 { 0.0f, -DownwardPush, 0.0f });
}

} // namespace Orv::Wardhopper
