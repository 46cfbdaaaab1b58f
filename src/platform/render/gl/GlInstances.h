#pragma once
// Per-instance records as the GL back end uploads them, and how a frame's meshes are grouped into
// instanced draws. The shaders' instance attributes read these layouts (see GlShaderSources.h).
#include "render/DrawList.h"
#include "render/PrimitiveMesh.h"

#include <array>
#include <cstddef>

namespace Kiln {

constexpr int MeshKindCount = static_cast<int>(MeshKind::Count);

// Instances in view of one kind are kept in this order, so the lit pass draws one range per kind
// and group: the opaque ones, then the translucent ones. The shadow pass keeps its own.
enum MeshGroup { Opaque = 0, Translucent = 1, MeshGroupCount = 2 };

struct MeshInstance {
    float model[16];
    float color[4];
    float normal[9]; // inverse transpose of the model's upper 3x3, columns
};
static_assert(sizeof(MeshInstance) == 29 * sizeof(float));

struct UiInstance {
    float rect[4]; // min.xy, max.xy in pixels
    float uv[4]; // uvMin, uvMax
    float color[4];
    float params[4]; // shape, fill, radial (0/1), corner radius
    float extra[2]; // rotation, ring thickness
};
static_assert(sizeof(UiInstance) == 18 * sizeof(float));

// Particles are uploaded as they stand in the draw list.
static_assert(offsetof(ParticleDraw, position) == 0 && offsetof(ParticleDraw, size) == 12
    && offsetof(ParticleDraw, color) == 16 && sizeof(ParticleDraw) == 32);

// Where each kind's groups sit in the frame's one mesh instance buffer: instances [first, first +
// count) of kind k and group g.
struct MeshBatches {
    std::array<std::array<int, MeshGroupCount>, MeshKindCount> first {};
    std::array<std::array<int, MeshGroupCount>, MeshKindCount> count {};
};

} // namespace Kiln
