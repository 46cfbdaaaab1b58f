/*
 * Checks what a mesh renderer puts into the frame's draw list: whether it appears, where its model
 * matrix places it, and when it counts as settled. Each test builds objects through the engine
 * fixture, changes them, then gathers a new list and reads the entries. Gathering is not a passive
 * read, because the settled flag depends on how many draws came before.
 */
#include "render/MeshRenderer.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {
namespace {

class MeshRendererTest : public Testing::EngineFixture {
protected:
    // Starts from an empty list, so entries never pile up between calls, yet each call counts as
    // one draw towards settling.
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
    // Must stop the test on failure, since the next lines index the first entry.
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

    // Only the parent moves; the next draw must pick that up through the child: 0 + 1 forward
    // gives x = 1.
    car.Transform().SetPosition({ 0.0f, 0.0f, 0.0f });
    const Vector3 moved(Collect().meshes.at(0).model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(moved.x, 1.0f, 1e-5f);
}

// A mesh drawn where it was for SettleFrames draws in a row is settled; moving, or coming back
// after being switched off, starts the count again.
TEST_F(MeshRendererTest, SettlesAfterStayingPutAndUnsettlesWhenMovedOrSwitchedBackOn)
{
    GameObject& post = Make("Post");
    post.AddComponent<MeshRenderer>(MeshKind::Cylinder);
    // Reports the flag of the last draw only; zero draws give false.
    const auto settledAfter = [&](int draws) {
        bool settled = false;
        for (int i = 0; i < draws; ++i)
            settled = Collect().meshes.at(0).settled;
        return settled;
    };
    EXPECT_FALSE(settledAfter(MeshRenderer::SettleFrames - 1));
    EXPECT_TRUE(settledAfter(1));
    EXPECT_TRUE(settledAfter(100));

    post.Transform().SetPosition({ 0.0f, 0.001f, 0.0f });
    // The draw at the new place is the first of the new row, so SettleFrames - 2 more still fall
    // one short.
    EXPECT_FALSE(settledAfter(1));
    EXPECT_FALSE(settledAfter(MeshRenderer::SettleFrames - 2));
    EXPECT_TRUE(settledAfter(1));

    // No draw happens while it is off, so the switch itself must restart the count.
    post.SetActive(false);
    post.SetActive(true);
    EXPECT_FALSE(settledAfter(1));
    EXPECT_TRUE(settledAfter(MeshRenderer::SettleFrames));
}

} // namespace
} // namespace Kiln
