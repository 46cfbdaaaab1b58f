/*
 * Builds a Bullet capsule from a radius, a full height and an axis; the setters call ShapeChanged
 * only when a value differs, so repeating one costs no rebuild.
 */
#include "physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace Kiln {

void CapsuleCollider::SetRadius(float radius)
{
    if (radius == _radius)
        return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height == _height)
        return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction)
{
    if (direction == _direction)
        return;
    _direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const
{
    const int axis = static_cast<int>(_direction);
    // The modulo picks the two other axes: for Z (2) they are 0 and 1.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The floor keeps a zero radius from giving an empty shape. At scale 1, radius 0.5 and height
    // 2 leave a spine of 1.
    const float radius = std::max(std::abs(_radius) * across, 1e-3f);
    // Bullet's height is the distance between the two cap centres.
    const float spine = std::max(std::abs(_height) * scale[axis] - 2.0f * radius, 0.0f);
    switch (_direction) {
    case CapsuleAxis::X:
        return std::make_unique<btCapsuleShapeX>(radius, spine);
    case CapsuleAxis::Z:
        return std::make_unique<btCapsuleShapeZ>(radius, spine);
    case CapsuleAxis::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(radius, spine);
}

} // namespace Kiln
