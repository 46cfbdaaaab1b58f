#include "ambulance/ParkingBrake.h"

#include "ambulance/CarMovement.h"
#include "core/Engine.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper {

namespace {
// Further apart than this, the transform and the body's pose differ because the game placed the
// object since the last step (the physics writes its pose back to within rounding).
constexpr float PlacedDistance = 1e-3f;
} // namespace

void ParkingBrake::Awake()
{
    _rigidbody = Object().GetComponent<Kiln::Rigidbody>();
}

void ParkingBrake::OnDisable()
{
    _holding = false;
}

void ParkingBrake::FixedUpdate()
{
    if (!_rigidbody || (_movement && _movement->Enabled())) {
        _holding = false;
        return;
    }
    const Kiln::Vector3 at = Transform().Position();
    if (glm::length(at - _rigidbody->Position()) > PlacedDistance)
        _holding = false;
    if (_holding) {
        _rigidbody->MovePosition({ _heldAt.x, at.y, _heldAt.z });
        return;
    }
    const Kiln::Vector3 velocity = _rigidbody->Velocity();
    const float speed = glm::length(Kiln::Vector2 { velocity.x, velocity.z });
    const float slowing = _movement ? _movement->Deceleration() * 0.5f * Engine().Time().FixedDeltaTime() : speed;
    if (speed - slowing > StoppedSpeed) {
        const float kept = (speed - slowing) / speed;
        _rigidbody->SetVelocity({ velocity.x * kept, velocity.y, velocity.z * kept });
        return;
    }
    _holding = true;
    _heldAt = at;
    _rigidbody->MovePosition({ at.x, at.y, at.z });
}

} // namespace Orv::Wardhopper
