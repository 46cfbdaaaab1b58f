#include "physics/BoxCollider.h"

#include "physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace Kiln {

void BoxCollider::SetSize(const Vector3& size)
{
    if (size == _size)
        return;
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const
{
    // A flat box (a floor of zero height) still needs some thickness for the narrow phase.
    constexpr float minHalf = 1e-3f;
    const Vector3 half = 0.5f * glm::abs(_size) * scale;
    return std::make_unique<btBoxShape>(
        PhysicsDetail::ToBt(Vector3(std::max(half.x, minHalf), std::max(half.y, minHalf), std::max(half.z, minHalf))));
}

} // namespace Kiln
