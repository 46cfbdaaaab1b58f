#include "physics/Collider.h"

#include "core/Engine.h"
#include "physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace Kiln {

Collider::Collider() = default;

Collider::~Collider()
{
    if (_world)
        _world->Leave(*this);
    if (_idOwner)
        _idOwner->Forget(*this);
}

void Collider::SetCenter(const Vector3& center)
{
    // The world picks the new pose up before its next step, like any other move.
    _center = center;
    _seenValid = false;
    if (_world)
        _world->Moved(*this);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    if (isTrigger == _isTrigger)
        return;
    PhysicsWorld* world = _world;
    if (world)
        world->Leave(*this);
    _isTrigger = isTrigger;
    if (world)
        world->Join(*this);
}

void Collider::ShapeChanged()
{
    if (_world)
        _world->Rebuild(*this);
    else
        _shape.reset(); // made afresh when it joins
}

void Collider::OnEnable()
{
    Engine().Physics().Join(*this);
}

void Collider::OnDisable()
{
    if (_world)
        _world->Leave(*this);
}

} // namespace Kiln
