#include "math/Math.h"

#include <cmath>

namespace Kiln::Math {

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    const float length = glm::length(forward);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return Identity();
    const Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: keep +x as the right axis, as pitching there from +z
        // would, rather than a rolled-over view.
        r = Right - f * glm::dot(Right, f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

} // namespace Kiln::Math
