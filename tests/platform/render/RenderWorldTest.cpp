#include "render/RenderWorld.h"
#include "render/MeshRenderer.h"
#include "render/PrimitiveMesh.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {
namespace {

class MeshRendererTest : public Testing::EngineFixture {
protected:
    DrawList Collect()
    {
        DrawList list;
        engine.Render().Collect(list);
        return list;
    }
};

TEST_F(MeshRendererTest, DrawsOnlyWhileRunning)
{
    GameObject& object = Make("Crate");
    auto& renderer = object.AddComponent<MeshRenderer>(MeshKind::Sphere, Color { 1.0f, 0.0f, 0.0f, 1.0f });
    ASSERT_EQ(Collect().meshes.size(), 1u);
    EXPECT_EQ(Collect().meshes[0].mesh, MeshKind::Sphere);
    EXPECT_EQ(Collect().meshes[0].color, (Color { 1.0f, 0.0f, 0.0f, 1.0f }));

    object.SetActive(false);
    EXPECT_TRUE(Collect().meshes.empty());
    object.SetActive(true);
    renderer.SetEnabled(false);
    EXPECT_TRUE(Collect().meshes.empty());
    renderer.SetEnabled(true);
    EXPECT_EQ(Collect().meshes.size(), 1u);
}

TEST_F(MeshRendererTest, SourcesDrawInTheOrderTheyStarted)
{
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    a.AddComponent<MeshRenderer>(MeshKind::Box);
    b.AddComponent<MeshRenderer>(MeshKind::Capsule);
    a.SetActive(false);
    a.SetActive(true);
    const DrawList list = Collect();
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].mesh, MeshKind::Capsule);
    EXPECT_EQ(list.meshes[1].mesh, MeshKind::Box);
}

TEST_F(MeshRendererTest, ModelFollowsTheObjectThenTheMeshOffsetAndScale)
{
    GameObject& car = Make("Car");
    GameObject& body = Make("Body", &car);
    car.Transform().SetPosition({ 10.0f, 0.0f, 0.0f });
    car.Transform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    auto& renderer = body.AddComponent<MeshRenderer>(MeshKind::Box);
    renderer.SetMeshOffset({ 0.0f, 0.5f, 1.0f });
    renderer.SetMeshScale({ 2.0f, 1.0f, 4.0f });
    renderer.SetCastShadows(false);

    const MeshDraw draw = Collect().meshes.at(0);
    EXPECT_FALSE(draw.castShadow);
    // The mesh's centre: offset 1 forward in the car's frame, and the car faces +x.
    const Vector3 centre(draw.model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(centre.x, 11.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
    // The box's far end (local +z 0.5, scaled by 4) lies 2 further along +x.
    const Vector3 nose(draw.model * glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_NEAR(nose.x, 13.0f, 1e-5f);

    car.Transform().SetPosition({ 0.0f, 0.0f, 0.0f });
    const Vector3 moved(Collect().meshes.at(0).model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(moved.x, 1.0f, 1e-5f);
}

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

INSTANTIATE_TEST_SUITE_P(Render, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase { MeshKind::Box, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Sphere, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Capsule, { 0.5f, 1.0f, 0.5f } },
        PrimitiveCase { MeshKind::Cylinder, { 0.5f, 0.5f, 0.5f } },
        PrimitiveCase { MeshKind::Plane, { 0.5f, 0.0f, 0.5f } }));

} // namespace
} // namespace Kiln
