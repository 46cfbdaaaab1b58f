#include "render/RenderWorld.h"

#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <vector>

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

// A source that writes its number as a particle's size, so the list shows who drew in what order.
class NumberedSource final : public IDrawSource {
public:
    explicit NumberedSource(int number = 0)
        : number(number)
    {
    }
    void CollectDraws(DrawList& list) override
    {
        ParticleDraw draw;
        draw.size = static_cast<float>(number);
        list.particles.push_back(draw);
    }
    int number;
};

std::vector<int> Order(RenderWorld& world)
{
    DrawList list;
    world.Collect(list);
    std::vector<int> order;
    for (const ParticleDraw& draw : list.particles)
        order.push_back(static_cast<int>(draw.size));
    return order;
}

// Removal takes a source out at its slot, with no search and no shuffle: the others keep their
// order whether the holes are closed by a draw or by later additions, and double adds and removes
// of absent sources change nothing.
TEST_F(RenderWorldTest, RemovalKeepsTheOrderOfTheRest)
{
    RenderWorld world;
    std::vector<NumberedSource> sources;
    for (int i = 0; i < 8; ++i)
        sources.emplace_back(i);
    for (NumberedSource& source : sources)
        world.Add(source);
    world.Add(sources[3]);
    world.Remove(sources[5]);
    world.Remove(sources[5]);
    world.Remove(sources[0]);
    EXPECT_EQ(world.SourceCount(), 6);
    EXPECT_EQ(Order(world), (std::vector<int> { 1, 2, 3, 4, 6, 7 }));

    // Holes left open (no draw between), then closed by the adds that follow.
    world.Remove(sources[2]);
    world.Remove(sources[7]);
    world.Remove(sources[1]);
    world.Remove(sources[4]);
    world.Add(sources[0]);
    world.Add(sources[7]);
    EXPECT_EQ(world.SourceCount(), 4);
    EXPECT_EQ(Order(world), (std::vector<int> { 3, 6, 0, 7 }));

    NumberedSource stranger(99);
    world.Remove(stranger);
    // A copy is not registered where its original is, so removing it leaves the original.
    NumberedSource copy = sources[3];
    world.Remove(copy);
    EXPECT_EQ(Order(world), (std::vector<int> { 3, 6, 0, 7 }));
}

// Renderers switched on and off for a long time without a single draw (a headless run) keep the
// list at the size of what runs, in the order each last started.
TEST_F(RenderWorldTest, HeadlessTogglingDoesNotGrowTheList)
{
    // The fixture's own sources (the UI) run too.
    const int before = engine.Render().SourceCount();
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    GameObject& c = Make("C");
    a.AddComponent<MeshRenderer>(MeshKind::Box);
    b.AddComponent<MeshRenderer>(MeshKind::Sphere);
    c.AddComponent<MeshRenderer>(MeshKind::Cone);
    for (int i = 0; i < 10000; ++i) {
        b.SetActive(false);
        b.SetActive(true);
        a.SetActive(i % 2 == 0);
        ASSERT_LE(engine.Render().SlotCount(), 2 * engine.Render().SourceCount() + 1) << "after " << i;
    }
    EXPECT_EQ(engine.Render().SourceCount(), before + 2);
    const DrawList list = Collect();
    EXPECT_EQ(engine.Render().SlotCount(), before + 2);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].mesh, MeshKind::Cone);
    EXPECT_EQ(list.meshes[1].mesh, MeshKind::Sphere);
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
