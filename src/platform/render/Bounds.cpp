/*
 * Turns a mesh kind's local half extents and its model matrix into a world box, without visiting
 * any vertices.
 */
#include "render/Bounds.h"

#include <cmath>

namespace Kiln {

Vector3 MeshExtents(MeshKind kind)
{
    switch (kind) {
    case MeshKind::Capsule:
        return { 0.5f, 1.0f, 0.5f };
    case MeshKind::Plane:
        return { 0.5f, 0.0f, 0.5f };
    case MeshKind::Box:
    case MeshKind::Sphere:
    case MeshKind::Cylinder:
    case MeshKind::Cone:
    case MeshKind::Wedge:
    case MeshKind::Count:
        break;
    }
    return Vector3(0.5f);
}

Bounds MeshBounds(MeshKind kind, const glm::mat4& model)
{
    const Vector3 local = MeshExtents(kind);
    Bounds bounds;
    bounds.center = Vector3(model[3]);
    // Each world axis gathers the reach of every local axis along it.
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column(model[axis]);
        // abs keeps turned or mirrored axes from cancelling: a unit box turned 45 degrees about y
        // reaches 0.354 + 0.354 = 0.707 along x.
        bounds.extents += glm::abs(column) * local[axis];
    }
    return bounds;
}

} // namespace Kiln
