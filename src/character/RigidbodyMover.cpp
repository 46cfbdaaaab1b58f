/*
 * Converts a direction and speed into a Rigidbody move, bent along the surface last touched. The
 * collision callbacks store a contact normal that later DoMovement calls use. It outlasts the
 * contact, until another one replaces it.
 */
#include "character/RigidbodyMover.h"

#include "core/Engine.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper {

void RigidbodyMover::Awake()
{
    _rigidbody = Object().GetComponent<Kiln::Rigidbody>();
}

void RigidbodyMover::DoMovement(const Kiln::Vector3& direction, float speed)
{
    // On a slope with normal (0, 0.8, 0.6), direction (0, 0, 1) becomes (0, -0.48, 0.65), so the
    // body follows it downhill.
    _directionAlongSurface = DirectionScale * direction - _normal * glm::dot(direction, _normal);
    _deltaMovement = _directionAlongSurface * (Engine().Time().DeltaTime() * speed);
    if (_rigidbody)
        _rigidbody->MovePosition(_rigidbody->Position() + _deltaMovement);
}

void RigidbodyMover::DoRotation(const Kiln::Quaternion& rotation)
{
    if (_rigidbody)
        _rigidbody->MoveRotation(rotation);
}

void RigidbodyMover::OnCollisionEnter(const Kiln::Collision& collision)
{
    TakeNormal(collision);
}

void RigidbodyMover::OnCollisionStay(const Kiln::Collision& collision)
{
    TakeNormal(collision);
}

void RigidbodyMover::TakeNormal(const Kiln::Collision& collision)
{
    if (collision.contactCount > 0)
        _normal = collision.Contact(0).normal;
}

} // namespace Orv::Wardhopper
