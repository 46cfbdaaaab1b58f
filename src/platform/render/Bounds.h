#pragma once
// Bounds: a world-space box aligned to the axes, as a centre and half extents. Culling and the
// shadow map's fitting test meshes by these boxes: cheap, and never smaller than the mesh.
#include "math/Math.h"
#include "render/DrawList.h"

namespace Kiln {

struct Bounds {
    Vector3 center { 0.0f };
    Vector3 extents { 0.0f }; // half the size along each world axis, never negative

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
};

// Half extents of a unit mesh in its own space (render/PrimitiveMesh.h gives the sizes).
Vector3 MeshExtents(MeshKind kind);

// The world box around `kind` drawn through `model` (unit mesh to world): the box of the mesh's
// own box turned and scaled, so it is exact for boxes and planes seen along their axes.
Bounds MeshBounds(MeshKind kind, const glm::mat4& model);

} // namespace Kiln
