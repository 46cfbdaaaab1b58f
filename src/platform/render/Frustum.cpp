#include "render/Frustum.h"

#include <cmath>

namespace Kiln {

Frustum::Frustum(const glm::mat4& worldToClip)
{
    // A point is inside when -w <= x, y, z <= w, i.e. when w +- x (and y, z) >= 0: each plane is
    // the fourth row of the matrix plus or minus one of the others.
    const glm::mat4 rows = glm::transpose(worldToClip);
    const glm::vec4 w = rows[3];
    for (int axis = 0; axis < 3; ++axis) {
        _planes[static_cast<std::size_t>(axis * 2)] = w + rows[axis];
        _planes[static_cast<std::size_t>(axis * 2 + 1)] = w - rows[axis];
    }
    for (glm::vec4& plane : _planes) {
        const float length = glm::length(Vector3(plane));
        if (length > 0.0f && std::isfinite(length))
            plane /= length;
    }
}

bool Frustum::Intersects(const Bounds& bounds, float margin) const
{
    for (const glm::vec4& plane : _planes) {
        const Vector3 normal(plane);
        const float distance = glm::dot(normal, bounds.center) + plane.w;
        const float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (distance + reach + margin < 0.0f)
            return false;
    }
    return true;
}

} // namespace Kiln
