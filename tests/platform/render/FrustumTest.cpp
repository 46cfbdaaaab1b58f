#include "render/Frustum.h"

#include "render/Bounds.h"
#include "render/Camera.h"
#include "render/PrimitiveMesh.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {
namespace {

// The game's portrait screen, a camera at the origin looking along +z with a far plane at 100.
class FrustumTest : public Testing::EngineFixture {
protected:
    FrustumTest()
    {
        engine.Render().SetScreenSize(540, 960);
        camera = &Make("Camera").AddComponent<Camera>();
        camera->SetFarClipPlane(100.0f);
    }

    Frustum View() const { return Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()); }

    Camera* camera = nullptr;
};

TEST_F(FrustumTest, KeepsWhatTouchesTheViewAndDropsTheRest)
{
    // At depth 20 the view reaches tan(30 deg) * 20 = 11.55 up and 0.5625 of that (6.50) across.
    struct Case {
        const char* what;
        Bounds bounds;
        bool kept;
    };
    const Case cases[] = {
        { "straight ahead", { { 0.0f, 0.0f, 20.0f }, Vector3(0.5f) }, true },
        { "centre past the right edge, its side still in", { { 6.9f, 0.0f, 20.0f }, Vector3(0.5f) }, true },
        { "wholly past the right edge", { { 7.2f, 0.0f, 20.0f }, Vector3(0.5f) }, false },
        { "centre above the top edge, its bottom still in", { { 0.0f, 11.9f, 20.0f }, Vector3(0.5f) }, true },
        { "wholly below the bottom edge", { { 0.0f, -12.6f, 20.0f }, Vector3(0.5f) }, false },
        { "behind the camera", { { 0.0f, 0.0f, -3.0f }, Vector3(1.0f) }, false },
        { "around the camera", { { 0.0f, 0.0f, 0.0f }, Vector3(1.0f) }, true },
        { "straddling the far plane", { { 0.0f, 0.0f, 100.4f }, Vector3(0.5f) }, true },
        { "beyond the far plane", { { 0.0f, 0.0f, 101.0f }, Vector3(0.5f) }, false },
        // A flat ground under the camera, seen only in the lower part of the view.
        { "a ground plane", { { 0.0f, -2.0f, 0.0f }, { 200.0f, 0.0f, 200.0f } }, true },
    };
    const Frustum frustum = View();
    for (const Case& c : cases)
        EXPECT_EQ(frustum.Intersects(c.bounds), c.kept) << c.what;
}

TEST_F(FrustumTest, FollowsTheCameraAndKeepsAMargin)
{
    camera->Transform().SetPosition({ 50.0f, 10.0f, 0.0f });
    camera->Transform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f)); // looking along +x
    const Bounds ahead { { 70.0f, 10.0f, 0.0f }, Vector3(0.5f) };
    const Bounds behind { { 40.0f, 10.0f, 0.0f }, Vector3(0.5f) };
    const Bounds aside { { 70.0f, 10.0f, 7.5f }, Vector3(0.5f) }; // 0.5 beyond the edge at depth 20
    const Frustum frustum = View();
    EXPECT_TRUE(frustum.Intersects(ahead));
    EXPECT_FALSE(frustum.Intersects(behind));
    EXPECT_FALSE(frustum.Intersects(aside));
    EXPECT_TRUE(frustum.Intersects(aside, 1.0f));
}

// Bounds hold every vertex of their mesh, however it is turned and scaled.
TEST(MeshBounds, HoldTheTurnedAndScaledMesh)
{
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), Vector3(3.0f, 1.0f, -2.0f))
        * glm::mat4_cast(Math::Euler(20.0f, 35.0f, 10.0f)) * glm::scale(glm::mat4(1.0f), Vector3(2.0f, 0.5f, 4.0f));
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        const auto kind = static_cast<MeshKind>(k);
        const Bounds bounds = MeshBounds(kind, model);
        for (const MeshVertex& vertex : BuildPrimitiveMesh(kind).vertices) {
            const Vector3 world = Vector3(model * glm::vec4(vertex.position, 1.0f));
            ASSERT_TRUE(glm::all(glm::lessThanEqual(glm::abs(world - bounds.center), bounds.extents + 1e-4f)))
                << "kind " << k << " vertex " << vertex.position.x << "," << vertex.position.y << ","
                << vertex.position.z;
        }
    }
    // A unit capsule stands 2 tall; a plane has no height.
    EXPECT_FLOAT_EQ(MeshBounds(MeshKind::Capsule, glm::mat4(1.0f)).extents.y, 1.0f);
    EXPECT_FLOAT_EQ(MeshBounds(MeshKind::Plane, glm::mat4(1.0f)).extents.y, 0.0f);
}

} // namespace
} // namespace Kiln
