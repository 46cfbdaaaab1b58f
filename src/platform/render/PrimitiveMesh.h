#pragma once
// The unit meshes every MeshKind draws, built once on the CPU so any back end can upload them.
// Sizes (object space, centred on the origin unless said otherwise):
// - Box: 1 x 1 x 1.
// - Sphere: diameter 1.
// - Capsule: diameter 1, height 2 along y (hemispheres of radius 0.5 centred at y = +-0.5).
// - Cylinder: diameter 1, height 1 along y.
// - Plane: 1 x 1 in x and z at y = 0, facing +y (seen from below it is not drawn).
// - Cone: base diameter 1 at y = -0.5, apex at y = +0.5 (the cylinder's bounds).
// - Wedge: the box's bounds with a ridge along z at the top centre: a gable roof, or a ramp when
//   scaled thin. Its two end faces are triangles.
// Every triangle is wound so that cross(b - a, c - a) points out of the surface.
#include "render/DrawList.h"

#include <cstdint>
#include <vector>

namespace Kiln {

struct MeshVertex {
    Vector3 position { 0.0f };
    Vector3 normal { 0.0f, 1.0f, 0.0f };
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles
};

MeshData BuildPrimitiveMesh(MeshKind kind);

} // namespace Kiln
