/*
 * Checks the two orderings the render world keeps: the order in which mesh sources are drawn, and
 * which running camera is the main one. Both depend on when a component last started running, so
 * the tests switch objects and components off and on and then query the world again.
 */
#include "render/RenderWorld.h"

#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

namespace Kiln {
namespace {

class RenderWorldTest : public Testing::EngineFixture {
protected:
    DrawList Collect()
    {
        DrawList list;
        engine.Render().Collect(list);
        return list;
    }

    Camera& MakeCamera() { return Make("Camera").AddComponent<Camera>(); }
};

TEST_F(RenderWorldTest, SourcesDrawInTheOrderTheyStarted)
{
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    a.AddComponent<MeshRenderer>(MeshKind::Box);
    b.AddComponent<MeshRenderer>(MeshKind::Capsule);
    // Switching A off and on makes it start again after B, so the capsule now comes before the
    // box.
    a.SetActive(false);
    a.SetActive(true);
    const DrawList list = Collect();
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].mesh, MeshKind::Capsule);
    EXPECT_EQ(list.meshes[1].mesh, MeshKind::Box);
}

TEST_F(RenderWorldTest, RunningCameraIsMainAndHandsBackWhenSwitchedOff)
{
    EXPECT_EQ(engine.Render().MainCamera(), nullptr);
    Camera& first = MakeCamera();
    EXPECT_EQ(engine.Render().MainCamera(), &first);
    Camera& second = MakeCamera();
    EXPECT_EQ(engine.Render().MainCamera(), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(engine.Render().MainCamera(), &first);
    // Covers the component switch as well as the object switch used above; with both cameras off,
    // no main camera remains.
    first.SetEnabled(false);
    EXPECT_EQ(engine.Render().MainCamera(), nullptr);
    second.Object().SetActive(true);
    EXPECT_EQ(engine.Render().MainCamera(), &second);
}

} // namespace
} // namespace Kiln
