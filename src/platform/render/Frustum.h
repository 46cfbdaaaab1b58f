#pragma once
// Frustum: the six planes of a view volume, taken from a world-to-clip matrix (OpenGL's clip
// space, depth -w..w), each facing inwards. Culling asks it which bounds may be seen.
#include "math/Math.h"
#include "render/Bounds.h"

#include <array>

namespace Kiln {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& worldToClip);

    // False only when the box lies wholly outside one plane, so what touches the volume, or
    // comes within `margin` world units of it, is always kept. A box can be kept that a corner
    // of the frustum still misses; that costs a draw, never a hole.
    bool Intersects(const Bounds& bounds, float margin = 0.0f) const;

private:
    // (normal, offset) with unit normals: dot(normal, p) + offset is the distance inside.
    std::array<glm::vec4, 6> _planes {};
};

} // namespace Kiln
