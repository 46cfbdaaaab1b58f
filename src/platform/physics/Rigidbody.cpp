/*
 * Keeps a body's settings and requests, and passes them on according to whether `_world` is set.
 * In a world, changed properties go through `Refresh`, and velocities and poses are read from
 * Bullet. Outside one, velocities wait in fields and moves go straight to the transform. Simulated
 * moves only set a target and a flag, which `PushBodies` applies before the step and `WriteBack`
 * clears after it.
 */
#include "physics/Rigidbody.h"

#include "core/Engine.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "scene/GameObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Kiln {

using PhysicsDetail::FromBt;
using PhysicsDetail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody()
{
    // Leave first: it may park the body, so `_parkedIn` is tested only afterwards.
    if (_world)
        _world->Leave(*this);
    if (_parkedIn)
        _parkedIn->Forget(*this);
}

void Rigidbody::SetMass(float kg)
{
    // Bullet treats zero mass as static, so 0 or less becomes 0.001.
    _mass = std::max(kg, 0.001f);
    if (_world)
        _world->Refresh(*this);
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    if (isKinematic == _isKinematic)
        return;
    _isKinematic = isKinematic;
    if (_world)
        _world->Refresh(*this);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity == _useGravity)
        return;
    _useGravity = useGravity;
    if (_world)
        _world->Refresh(*this);
}

void Rigidbody::SetRotationLocks(AxisLocks locks)
{
    _rotationLocks = locks;
    if (_world)
        _world->Refresh(*this);
}

void Rigidbody::SetFriction(float friction)
{
    _friction = std::max(friction, 0.0f);
    if (_world)
        _world->Refresh(*this);
}

void Rigidbody::SetMoveDriven(bool moveDriven)
{
    // Needs no `Refresh`: `PushBodies` reads the flag on every step.
    _moveDriven = moveDriven;
}

Vector3 Rigidbody::Position() const
{
    if (_world)
        return FromBt(_rigidBody->getWorldTransform().getOrigin());
    return Transform().Position();
}

Quaternion Rigidbody::Rotation() const
{
    if (_world)
        return FromBt(_rigidBody->getWorldTransform().getRotation());
    return Transform().Rotation();
}

Vector3 Rigidbody::Velocity() const
{
    if (_world)
        return FromBt(_rigidBody->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    if (_isKinematic)
        return;
    // Stops `PushBodies` zeroing x and z on a move-driven body. A pending `MovePosition` still
    // overrides this velocity.
    _velocityPending = true;
    if (_world)
        _rigidBody->setLinearVelocity(ToBt(velocity));
    else
        _velocity = velocity;
}

Vector3 Rigidbody::AngularVelocity() const
{
    if (_world)
        return FromBt(_rigidBody->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity)
{
    if (_isKinematic)
        return;
    if (_world)
        _rigidBody->setAngularVelocity(ToBt(velocity));
    else
        _angularVelocity = velocity;
}

void Rigidbody::MovePosition(const Vector3& position)
{
    if (!_world) {
        // Not simulated: there is no step to move in, so it is simply placed.
        Transform().SetPosition(position);
        return;
    }
    _targetPosition = position;
    // The last call before a step wins: a dynamic body 0.1 m short with a 0.02 s step gets 5 m/s.
    _movePending = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    if (!_world) {
        Transform().SetRotation(rotation);
        return;
    }
    // Kept at unit length because `WriteBack` may copy it to the transform unchanged.
    _targetRotation = glm::normalize(rotation);
    _rotatePending = true;
}

void Rigidbody::OnEnable()
{
    Engine().Physics().Join(*this);
}

void Rigidbody::OnDisable()
{
    if (_world)
        _world->Leave(*this);
}

} // namespace Kiln
