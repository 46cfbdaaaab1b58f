#pragma once
// Vertex records as the GL back end uploads them; the shaders' attributes read these layouts (see
// GlShaderSources.h).
#include "render/DrawList.h"
#include "render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

namespace Kiln {

constexpr int MeshKindCount = static_cast<int>(MeshKind::Count);

// The meshes a frame draws are not instanced: each one's unit mesh is turned into the world on
// the CPU and written out as plain vertices, all meshes of a pass into one buffer drawn by one or
// two indexed draws. A software rasteriser runs its vertex pipeline (and allocates) once for
// every instance of an instanced draw, and hundreds of small meshes cost more that way than
// writing out their few thousand vertices.
struct LitVertex {
    float position[3]; // world
    float normal[3]; // world, not of unit length (the vertex shader normalises it)
    std::uint8_t color[4]; // the mesh's colour, 0..255 (read normalised)
};
static_assert(sizeof(LitVertex) == 28);

struct ShadowVertex {
    float position[3]; // world
};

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

// Indices drawn at once: 16-bit, counted from `baseVertex` (where the draw points the vertex
// attributes), so a run holds at most 65536 vertices and a pass with more draws more runs.
struct MeshRun {
    std::size_t firstIndex = 0, indexCount = 0, baseVertex = 0;
};

// Starts a run at the ends of `vertices` and `indices`: what is appended next is drawn apart from
// what came before (opaque and translucent meshes, closed meshes and planes).
template <typename Vertex>
void StartRun(
    const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices, std::vector<MeshRun>& runs)
{
    runs.push_back(MeshRun { indices.size(), 0, vertices.size() });
}

// Writes a unit mesh (`unit`) through `model` at the end of `vertices` and its triangles at the
// end of `indices`, in the last run of `runs` or a new one where that is full. `Vertex` is
// LitVertex (with `normal` the inverse transpose of the model's turn and `color` 0..255) or
// ShadowVertex (both ignored).
template <typename Vertex>
void AppendMesh(const MeshData& unit, const glm::mat4& model, const glm::mat3& normal, const std::uint8_t* color,
    std::vector<Vertex>& vertices, std::vector<std::uint16_t>& indices, std::vector<MeshRun>& runs)
{
    if (runs.empty() || vertices.size() - runs.back().baseVertex + unit.vertices.size() > 65536)
        StartRun(vertices, indices, runs);
    const std::size_t base = vertices.size() - runs.back().baseVertex;
    for (const MeshVertex& v : unit.vertices) {
        Vertex& out = vertices.emplace_back();
        const glm::vec4 world = model * glm::vec4(v.position, 1.0f);
        out.position[0] = world.x;
        out.position[1] = world.y;
        out.position[2] = world.z;
        if constexpr (requires { out.normal; }) {
            const Vector3 n = normal * v.normal;
            out.normal[0] = n.x;
            out.normal[1] = n.y;
            out.normal[2] = n.z;
            std::copy_n(color, 4, out.color);
        }
    }
    for (const std::uint16_t i : unit.indices)
        indices.push_back(static_cast<std::uint16_t>(base + i));
    runs.back().indexCount += unit.indices.size();
}

// Scratch of AppendFacing, kept between calls so steady frames allocate nothing.
struct FacingScratch {
    std::vector<glm::vec3> world; // each unit vertex through the model
    std::vector<std::uint16_t> remap; // unit vertex to its place in the run, or Unused
    static constexpr std::uint16_t Unused = 0xFFFF;
};

// AppendMesh for a pass that culls back faces: leaves out the triangles that face away from `eye`
// (in the world, which is how the pass's culling sees them too: outward faces are wound so that
// cross(b - a, c - a) points out) and the vertices only they use. A software rasteriser fetches,
// shades and clips every vertex it is given before it culls; a closed mesh seen from outside
// turns about half of its faces away. Triangles seen nearly edge-on are kept (they cover no pixel
// either way), so nothing the pass would draw is left out.
inline void AppendFacing(const MeshData& unit, const glm::mat4& model, const glm::mat3& normal,
    const std::uint8_t* color, const glm::vec3& eye, FacingScratch& scratch, std::vector<LitVertex>& vertices,
    std::vector<std::uint16_t>& indices, std::vector<MeshRun>& runs)
{
    const std::size_t count = unit.vertices.size();
    scratch.world.resize(count);
    scratch.remap.assign(count, FacingScratch::Unused);
    for (std::size_t v = 0; v < count; ++v)
        scratch.world[v] = glm::vec3(model * glm::vec4(unit.vertices[v].position, 1.0f));
    if (runs.empty() || vertices.size() - runs.back().baseVertex + count > 65536)
        StartRun(vertices, indices, runs);
    const std::size_t base = vertices.size() - runs.back().baseVertex;
    std::size_t used = 0;
    std::size_t kept = 0;
    for (std::size_t t = 0; t + 2 < unit.indices.size(); t += 3) {
        const std::uint16_t* tri = &unit.indices[t];
        const glm::vec3& a = scratch.world[tri[0]];
        const glm::vec3 out = glm::cross(scratch.world[tri[1]] - a, scratch.world[tri[2]] - a);
        const glm::vec3 toEye = eye - a;
        // Facing away by more than about 1e-4 radians.
        const float facing = glm::dot(out, toEye);
        if (facing < 0.0f && facing * facing > 1e-8f * glm::dot(out, out) * glm::dot(toEye, toEye))
            continue;
        for (int corner = 0; corner < 3; ++corner) {
            std::uint16_t& place = scratch.remap[tri[corner]];
            if (place == FacingScratch::Unused)
                place = static_cast<std::uint16_t>(used++);
            indices.push_back(static_cast<std::uint16_t>(base + place));
        }
        kept += 3;
    }
    vertices.resize(vertices.size() + used);
    LitVertex* first = vertices.data() + vertices.size() - used;
    for (std::size_t v = 0; v < count; ++v) {
        const std::uint16_t place = scratch.remap[v];
        if (place == FacingScratch::Unused)
            continue;
        LitVertex& out = first[place];
        const glm::vec3& world = scratch.world[v];
        out.position[0] = world.x;
        out.position[1] = world.y;
        out.position[2] = world.z;
        const Vector3 n = normal * unit.vertices[v].normal;
        out.normal[0] = n.x;
        out.normal[1] = n.y;
        out.normal[2] = n.z;
        std::copy_n(color, 4, out.color);
    }
    runs.back().indexCount += kept;
}

} // namespace Kiln
