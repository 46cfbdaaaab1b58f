#include "render/PrimitiveMesh.h"

#include "math/Math.h"

#include <gtest/gtest.h>

namespace Kiln {
namespace {

// Half-extents of each unit primitive, as documented in PrimitiveMesh.h.
struct PrimitiveCase {
    MeshKind kind;
    Vector3 halfExtent;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> { };

TEST_P(PrimitiveMeshTest, HasTheDocumentedSizeAndOutwardWinding)
{
    const PrimitiveCase c = GetParam();
    const MeshData mesh = BuildPrimitiveMesh(c.kind);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    Vector3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-4f) << "axis " << axis;
    }

    // Every primitive is convex about its centre (the plane: faces up), so each real triangle's
    // wound normal points away from the centre. Culling depends on this.
    int faces = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[i]].position;
        const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vector3 d = mesh.vertices[mesh.indices[i + 2]].position;
        const Vector3 n = glm::cross(b - a, d - a);
        if (glm::length(n) < 1e-9f)
            continue; // collapsed at a pole
        ++faces;
        const Vector3 outward = c.kind == MeshKind::Plane ? Math::Up : (a + b + d) / 3.0f;
        EXPECT_GT(glm::dot(n, outward), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_GT(faces, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase { MeshKind::Box, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Sphere, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Capsule, { 0.5f, 1.0f, 0.5f } },
        PrimitiveCase { MeshKind::Cylinder, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Plane, { 0.5f, 0.0f, 0.5f } }, PrimitiveCase { MeshKind::Cone, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Wedge, { 0.5f, 0.5f, 0.5f } }));

} // namespace
} // namespace Kiln
