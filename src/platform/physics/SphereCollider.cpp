/*
 * Builds Bullet's sphere shape from the radius and scale, and reports radius changes through
 * ShapeChanged.
 */
#include "physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace Kiln {

void SphereCollider::SetRadius(float radius)
{
    if (radius == _radius)
        return;
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const
{
    const float largest = std::max({ scale.x, scale.y, scale.z });
    // Radius -0.5 at scale (1, 2, 3) gives 1.5; radius 0 gives 0.001.
    return std::make_unique<btSphereShape>(std::max(std::abs(_radius) * largest, 1e-3f));
}

} // namespace Kiln
