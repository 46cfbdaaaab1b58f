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

namespace {

btVector3 HalfExtents(const Vector3& size, const Vector3& scale)
{
    // A flat box (a floor of zero height) still needs some thickness for the narrow phase.
    constexpr float minHalf = 1e-3f;
    const Vector3 half = 0.5f * glm::abs(size) * scale;
    return PhysicsDetail::ToBt(
        Vector3(std::max(half.x, minHalf), std::max(half.y, minHalf), std::max(half.z, minHalf)));
}

} // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const
{
    return std::make_unique<btBoxShape>(HalfExtents(_size, scale));
}

bool BoxCollider::Reshape(btCollisionShape& shape, const Vector3& scale) const
{
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    // As btBoxShape's constructor does it: the default margin, lowered for thin boxes, inside
    // the half extents.
    auto& box = static_cast<btBoxShape&>(shape);
    const btVector3 half = HalfExtents(_size, scale);
    box.setMargin(CONVEX_DISTANCE_MARGIN);
    box.setSafeMargin(half);
    const btScalar margin = box.getMargin();
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
    return true;
}

} // namespace Kiln
