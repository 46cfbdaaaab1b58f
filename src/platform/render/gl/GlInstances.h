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

// UI quads and particles are drawn as four vertices each, every one carrying its quad's record
// beside its corner, in one indexed draw: a software rasteriser runs its vertex pipeline once per
// instance of an instanced draw (and allocates for each run), but once for a plain draw.
struct UiVertex {
    float corner[2]; // 0..1 across the quad
    UiInstance quad;
};
static_assert(sizeof(UiVertex) == 20 * sizeof(float));

struct ParticleVertex {
    float corner[2]; // -0.5..0.5 across the disc's square
    ParticleDraw particle;
};
static_assert(sizeof(ParticleVertex) == 10 * sizeof(float));

// The corners of each quad in order, and the two triangles drawn from them (indices into the four).
constexpr float QuadCorners[4][2] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } };
constexpr unsigned QuadTriangles[6] = { 0, 1, 2, 2, 1, 3 };

// Where each kind's groups sit in the frame's one mesh instance buffer: instances [first, first +
// count) of kind k and group g.
struct MeshBatches {
    std::array<std::array<int, MeshGroupCount>, MeshKindCount> first {};
    std::array<std::array<int, MeshGroupCount>, MeshKindCount> count {};
};

} // namespace Kiln
