/*
 * Generates unit meshes by appending vertices and 16-bit triangle indices to one MeshData.
 * BuildPrimitiveMesh picks a generator by kind, then runs one winding pass over the result, so
 * that pass must come after the last index is added. Generators share a vertex between triangles
 * only where they want the same normal; at hard edges the position is stored again with another
 * normal. Round shapes also repeat their first column at the full turn, so index arithmetic needs
 * no wrap-around.
 */
#include "render/PrimitiveMesh.h"

#include <cmath>

namespace Kiln {
namespace {

constexpr int Segments = 24; // around the y axis
// With 24 segments a round body has 18 rows of 25 vertices, 450 in all, far below the 65536 that
// 16-bit indices can reach.
constexpr int Rings = 8; // per hemisphere, pole to equator

// Returns the new vertex's index for use in triangles. The normal may have any length except zero,
// which cannot be normalised.
std::uint16_t AddVertex(MeshData& mesh, const Vector3& position, const Vector3& normal)
{
    mesh.vertices.push_back({ position, glm::normalize(normal) });
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

// Winds each triangle outwards by its vertices' normals, so generators only have to get normals
// right; the back end culls by that winding.
void OrientOutwards(MeshData& mesh)
{
    // Written as i + 2 < size because size - 2 would wrap around for an empty mesh.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle facing against the sum of its normals gets two corners swapped. One with no
        // area, as in the sphere's doubled equator, gives 0 and is left alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// Corners must follow the outline, in either direction: the quad is split along a-c, and a crossed
// order would make the two triangles overlap.
void AddQuad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    mesh.indices.insert(mesh.indices.end(), { a, b, c, a, c, d });
}

void BuildBox(MeshData& mesh)
{
    // Face normal with two in-face axes whose cross product is the normal.
    const Vector3 faces[6][3] = {
        { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        { { -1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },
        { { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 0 } },
        { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
        { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
        { { 0, 0, -1 }, { 0, 1, 0 }, { 1, 0, 0 } },
    };
    for (const auto& f : faces) {
        // Face centre and two half edges. For +x these are (0.5, 0, 0), (0, 0.5, 0) and (0, 0,
        // 0.5), so the first corner is (0.5, -0.5, -0.5) and the third (0.5, 0.5, 0.5).
        const Vector3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
        const auto a = AddVertex(mesh, c - u - v, f[0]);
        const auto b = AddVertex(mesh, c + u - v, f[0]);
        const auto d = AddVertex(mesh, c + u + v, f[0]);
        const auto e = AddVertex(mesh, c - u + v, f[0]);
        AddQuad(mesh, a, b, d, e);
    }
}

// A sphere of radius 0.5 whose two hemispheres are pulled apart by `stretch` along y; 0 gives a
// sphere, 1 a capsule of height 2.
void BuildRoundBody(MeshData& mesh, float stretch)
{
    const int rows = Rings * 2 + 1; // the equator appears twice, once per hemisphere
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int row = 0; row <= rows; ++row) {
        // Latitude from +90 (top pole) to -90, with the equator row repeated.
        const int ring = row <= Rings ? row : row - 1;
        // Rows 8 and 9 both use ring 8, latitude 0, but take offsets of opposite sign. With
        // stretch 1 they lie at y = 0.5 and y = -0.5, and the quads joining them form the
        // capsule's straight side.
        const float lat = Math::Pi * 0.5f - Math::Pi * static_cast<float>(ring) / static_cast<float>(Rings * 2);
        const float offset = (row <= Rings ? 0.5f : -0.5f) * stretch;
        for (int s = 0; s <= Segments; ++s) {
            const float lon = 2.0f * Math::Pi * static_cast<float>(s) / static_cast<float>(Segments);
            const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            // The normal is the direction before the shift, so stretching moves the hemispheres
            // apart without bending their shading.
            AddVertex(mesh, n * 0.5f + Vector3(0.0f, offset, 0.0f), n);
        }
    }
    const int stride = Segments + 1;
    for (int row = 0; row < rows; ++row)
        for (int s = 0; s < Segments; ++s) {
            // Vertices are stored row by row, 25 to a row. With first = 0, row 1 and s = 2, the
            // corners are 27, 28, 53 and 52.
            const auto a = static_cast<std::uint16_t>(first + row * stride + s);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + stride + 1);
            const auto d = static_cast<std::uint16_t>(a + stride);
            AddQuad(mesh, a, b, c, d);
        }
}

void BuildCylinder(MeshData& mesh)
{
    // The side comes first, as top and bottom pairs with horizontal normals; the caps need their
    // own rim vertices because their normals are vertical.
    const auto side = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s <= Segments; ++s) {
        const float lon = 2.0f * Math::Pi * static_cast<float>(s) / static_cast<float>(Segments);
        const Vector3 n(std::sin(lon), 0.0f, std::cos(lon));
        AddVertex(mesh, n * 0.5f + Vector3(0.0f, 0.5f, 0.0f), n);
        AddVertex(mesh, n * 0.5f - Vector3(0.0f, 0.5f, 0.0f), n);
    }
    for (int s = 0; s < Segments; ++s) {
        // Even offsets are top vertices, odd ones bottom. For s = 3 the quad is 6, 7, 9, 8 counted
        // from side.
        const auto a = static_cast<std::uint16_t>(side + s * 2);
        AddQuad(mesh, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3),
            static_cast<std::uint16_t>(a + 2));
    }
    for (float y : { 0.5f, -0.5f }) {
        const Vector3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const auto centre = AddVertex(mesh, Vector3(0.0f, y, 0.0f), n);
        for (int s = 0; s <= Segments; ++s) {
            const float lon = 2.0f * Math::Pi * static_cast<float>(s) / static_cast<float>(Segments);
            AddVertex(mesh, Vector3(std::sin(lon) * 0.5f, y, std::cos(lon) * 0.5f), n);
        }
        // A fan around the centre. The last triangle uses centre + 24 and centre + 25, the latter
        // being the repeated first rim point.
        for (int s = 0; s < Segments; ++s)
            mesh.indices.insert(mesh.indices.end(),
                { centre, static_cast<std::uint16_t>(centre + 1 + s), static_cast<std::uint16_t>(centre + 2 + s) });
    }
}

// Base of diameter 1 at y = -0.5, apex at y = +0.5. The side's normals lean up by the slope; the
// apex gets one vertex per segment so each facet keeps its own normal there.
void BuildCone(MeshData& mesh)
{
    // Radius 0.5 over height 1: the outward normal is (cos, 0.5, sin) before normalising.
    const auto side = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s <= Segments; ++s) {
        const float lon = 2.0f * Math::Pi * static_cast<float>(s) / static_cast<float>(Segments);
        // The apex normal points along the middle of its facet, half a segment past the rim vertex
        // it is stored with.
        const float mid = 2.0f * Math::Pi * (static_cast<float>(s) + 0.5f) / static_cast<float>(Segments);
        const Vector3 rim(std::sin(lon), 0.0f, std::cos(lon));
        // The slope from rim to apex is -0.5 along rim and +1 in y; its dot product with this
        // normal is -0.5 + 0.5 = 0, so they are perpendicular.
        AddVertex(mesh, rim * 0.5f - Vector3(0.0f, 0.5f, 0.0f), rim + Vector3(0.0f, 0.5f, 0.0f));
        AddVertex(mesh, Vector3(0.0f, 0.5f, 0.0f), Vector3(std::sin(mid), 0.5f, std::cos(mid)));
    }
    for (int s = 0; s < Segments; ++s) {
        const auto a = static_cast<std::uint16_t>(side + s * 2);
        // Joins a rim vertex, the next rim vertex and this facet's apex: 6, 8, 7 counted from side
        // for s = 3.
        mesh.indices.insert(
            mesh.indices.end(), { a, static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1) });
    }
    const Vector3 down(0.0f, -1.0f, 0.0f);
    const auto centre = AddVertex(mesh, Vector3(0.0f, -0.5f, 0.0f), down);
    for (int s = 0; s <= Segments; ++s) {
        const float lon = 2.0f * Math::Pi * static_cast<float>(s) / static_cast<float>(Segments);
        AddVertex(mesh, Vector3(std::sin(lon) * 0.5f, -0.5f, std::cos(lon) * 0.5f), down);
    }
    for (int s = 0; s < Segments; ++s)
        mesh.indices.insert(mesh.indices.end(),
            { centre, static_cast<std::uint16_t>(centre + 1 + s), static_cast<std::uint16_t>(centre + 2 + s) });
}

// A gable: the unit box's bottom face, with a ridge along z at the top centre. Flat-shaded, so
// every face has its own vertices.
void BuildWedge(MeshData& mesh)
{
    // The letter gives left, right or top; the digit gives the end, 0 at z = -0.5 and 1 at z =
    // +0.5.
    const Vector3 l0(-0.5f, -0.5f, -0.5f), l1(-0.5f, -0.5f, 0.5f);
    const Vector3 r0(0.5f, -0.5f, -0.5f), r1(0.5f, -0.5f, 0.5f);
    const Vector3 t0(0.0f, 0.5f, -0.5f), t1(0.0f, 0.5f, 0.5f);
    // Each slope rises 1 over a run of 0.5.
    const Vector3 leftN(-1.0f, 0.5f, 0.0f), rightN(1.0f, 0.5f, 0.0f);
    // C++ does not fix the order in which these arguments are evaluated, so vertex numbering may
    // vary, but each returned index still belongs to its own corner.
    AddQuad(mesh, AddVertex(mesh, l0, leftN), AddVertex(mesh, l1, leftN), AddVertex(mesh, t1, leftN),
        AddVertex(mesh, t0, leftN));
    AddQuad(mesh, AddVertex(mesh, r0, rightN), AddVertex(mesh, t0, rightN), AddVertex(mesh, t1, rightN),
        AddVertex(mesh, r1, rightN));
    const Vector3 down(0.0f, -1.0f, 0.0f);
    AddQuad(mesh, AddVertex(mesh, l0, down), AddVertex(mesh, r0, down), AddVertex(mesh, r1, down),
        AddVertex(mesh, l1, down));
    // Both ends list corners in the same order, which faces +z; OrientOutwards flips the -z one.
    for (const Vector3& n : { Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, 1.0f) }) {
        const float z = n.z * 0.5f;
        const auto a = AddVertex(mesh, { -0.5f, -0.5f, z }, n);
        const auto b = AddVertex(mesh, { 0.5f, -0.5f, z }, n);
        const auto c = AddVertex(mesh, { 0.0f, 0.5f, z }, n);
        mesh.indices.insert(mesh.indices.end(), { a, b, c });
    }
}

void BuildPlane(MeshData& mesh)
{
    const Vector3 n = Math::Up;
    const auto a = AddVertex(mesh, { -0.5f, 0.0f, -0.5f }, n);
    const auto b = AddVertex(mesh, { -0.5f, 0.0f, 0.5f }, n);
    const auto c = AddVertex(mesh, { 0.5f, 0.0f, 0.5f }, n);
    const auto d = AddVertex(mesh, { 0.5f, 0.0f, -0.5f }, n);
    AddQuad(mesh, a, b, c, d);
}

} // namespace

MeshData BuildPrimitiveMesh(MeshKind kind)
{
    MeshData mesh;
    switch (kind) {
    case MeshKind::Box:
        BuildBox(mesh);
        break;
    case MeshKind::Sphere:
        BuildRoundBody(mesh, 0.0f);
        break;
    case MeshKind::Capsule:
        BuildRoundBody(mesh, 1.0f);
        break;
    case MeshKind::Cylinder:
        BuildCylinder(mesh);
        break;
    case MeshKind::Plane:
        BuildPlane(mesh);
        break;
    case MeshKind::Cone:
        BuildCone(mesh);
        break;
    case MeshKind::Wedge:
        BuildWedge(mesh);
        break;
    // Count adds no geometry, so it returns an empty mesh.
    case MeshKind::Count:
        break;
    }
    OrientOutwards(mesh);
    return mesh;
}

} // namespace Kiln
