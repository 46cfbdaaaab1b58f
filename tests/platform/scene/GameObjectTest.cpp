// Scene objects: the hierarchy and world pose, finding components, and the hooks raised as objects
// and their ancestors are switched, given components or lose them.
#include "platform/scene/JournalFixture.h"
#include "platform/scene/Tagged.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <glm/gtc/epsilon.hpp>

#include <stdexcept>
#include <vector>

namespace Kiln::Testing {
namespace {

// Checks how scene objects behave when they are moved, re-parented, searched, switched, and given
// or stripped of components. The hook tests share one pattern: a Recorder writes its hooks into
// the fixture's journal and Take empties it, so a comparison covers just what happened since the
// last Take. Active objects made inside scene->Build wake when the build ends, while a component
// added to a live object wakes during the call. Frames are run by hand, so a hook seen before
// RunFrames came from the call itself.
bool Near(const Vector3& a, const Vector3& b)
{
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class Other : public Component { };

// Hides Kiln::GameObject in this namespace, so the tests must spell out the scene class with its
// namespace.
class GameObject : public JournalFixture { };

TEST_F(GameObject, WorldPoseFollowsParentsAndReparentingKeepsWhatTheCallerAsks)
{
    Kiln::GameObject& parent = Make("parent");
    parent.Transform().SetLocalPosition({ 10, 0, 0 });
    parent.Transform().SetLocalRotation(Math::Euler(0, 90, 0));
    parent.Transform().SetLocalScale({ 2, 2, 2 });
    Kiln::GameObject& child = Make("child", &parent);
    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the parent's
    // (10, 0, 0), giving (12, 0, 0).
    child.Transform().SetLocalPosition({ 0, 0, 1 });

    // A positive turn about y takes +z toward +x; scale 2 doubles the offset.
    EXPECT_TRUE(Near(child.Transform().Position(), { 12, 0, 0 }));
    EXPECT_TRUE(Near(child.Transform().Forward(), { 1, 0, 0 }));

    Kiln::GameObject& other = Make("other");
    other.Transform().SetLocalPosition({ 0, 5, 0 });
    child.SetParent(&other, true);
    EXPECT_TRUE(Near(child.Transform().Position(), { 12, 0, 0 }));
    // Going back with the world pose kept restores the local offset (0, 0, 1). The next call keeps
    // that local offset instead, so under other at (0, 5, 0) the child lands at (0, 5, 1).
    child.SetParent(&parent, true);
    child.SetParent(&other, false);
    EXPECT_TRUE(Near(child.Transform().Position(), { 0, 5, 1 }));

    EXPECT_THROW(parent.SetParent(&parent), std::logic_error);
}

TEST_F(GameObject, FindsComponentsByTypeAndInterfaceInHierarchyOrder)
{
    Kiln::GameObject& root = Make("root");
    Kiln::GameObject& a = Make("a", &root);
    Kiln::GameObject& a1 = Make("a1", &a);
    Kiln::GameObject& b = Make("b", &root);
    root.AddComponent<Other>();
    // Added in the order 2, 1, 3, so the expected 1, 2, 3 can only come from walking the tree: a,
    // then its child a1, then b.
    a1.AddComponent<Tagged>(2);
    a.AddComponent<Tagged>(1);
    b.AddComponent<Tagged>(3);

    EXPECT_EQ(root.GetComponent<ITagged>(), nullptr);
    ASSERT_NE(a.GetComponent<ITagged>(), nullptr);
    EXPECT_EQ(a.GetComponent<ITagged>()->Tag(), 1);

    auto tags = [](const std::vector<ITagged*>& v) {
        std::vector<int> out;
        for (auto* t : v)
            out.push_back(t->Tag());
        return out;
    };
    EXPECT_EQ(tags(root.GetComponentsInChildren<ITagged>()), (std::vector<int> { 1, 2, 3 }));

    a.SetActive(false);
    // a1 is still switched on itself, but its parent is off, so tags 1 and 2 both drop out.
    EXPECT_EQ(tags(root.GetComponentsInChildren<ITagged>()), (std::vector<int> { 3 }));
    EXPECT_EQ(tags(root.GetComponentsInChildren<ITagged>(true)), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(a1.GetComponentInParent<Other>(), root.GetComponent<Other>());

    EXPECT_EQ(engine.Scenes().FindObjectOfType<Tagged>()->Tag(), 3);
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<ITagged>(true).size(), 3u);
}

TEST_F(GameObject, ObjectLoadedInactiveWakesWhenFirstActivated)
{
    Kiln::GameObject* sleeper = nullptr;
    scene->Build([&] {
        sleeper = &Make("sleeper");
        sleeper->SetActive(false);
        Rec(*sleeper, "s");
    });
    RunFrames(3);
    EXPECT_TRUE(Take().empty());

    sleeper->SetActive(true);
    // No frame has run since the switch: Awake and OnEnable come from within SetActive, while
    // Start waits for the next frame.
    EXPECT_EQ(Take(), (Journal { "s.Awake", "s.OnEnable" }));
    RunFrames(1);
    EXPECT_EQ(Take().front(), "s.Start");

    // Awake and Start happen once only.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    RunFrames(1);
    const Journal j = Take();
    EXPECT_EQ(Only(j, "Awake").size(), 0u);
    EXPECT_EQ(Only(j, "Start").size(), 0u);
    EXPECT_EQ(Journal(j.begin(), j.begin() + 2), (Journal { "s.OnDisable", "s.OnEnable" }));
}

TEST_F(GameObject, EnableAndDisableOnEverySwitchOfTheObjectOrAnAncestor)
{
    Kiln::GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr;
    scene->Build([&] {
        root = &Make("root");
        mid = &Make("mid", root);
        leaf = &Make("leaf", mid);
        Rec(*mid, "m");
        Rec(*leaf, "l");
    });
    // Drops the Awake and OnEnable lines of the build, so the comparisons below see switches only.
    Take();

    root->SetActive(false);
    EXPECT_EQ(Take(), (Journal { "m.OnDisable", "l.OnDisable" }));
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());

    // Switching a child off below an inactive ancestor changes nothing that runs.
    leaf->SetActive(false);
    EXPECT_TRUE(Take().empty());
    root->SetActive(true);
    // Only m returns, because leaf's own switch was turned off while root was inactive.
    EXPECT_EQ(Take(), (Journal { "m.OnEnable" }));
    leaf->SetActive(true);
    EXPECT_EQ(Take(), (Journal { "l.OnEnable" }));

    // Re-parenting under an inactive object disables; back under an active one enables.
    Kiln::GameObject& off = Make("off");
    off.SetActive(false);
    leaf->SetParent(&off);
    EXPECT_EQ(Take(), (Journal { "l.OnDisable" }));
    leaf->SetParent(mid);
    EXPECT_EQ(Take(), (Journal { "l.OnEnable" }));
}

TEST_F(GameObject, AddComponentToLiveObjectWakesItAtOnce)
{
    Kiln::GameObject& o = Make("o");
    Rec(o, "late");
    EXPECT_EQ(Take(), (Journal { "late.Awake", "late.OnEnable" }));
}

TEST_F(GameObject, DestroyedComponentStopsAndIsNoLongerFound)
{
    Kiln::GameObject& o = Make("o");
    Recorder& r = Rec(o, "r");
    Take();
    o.DestroyComponent(r);
    EXPECT_EQ(Take(), (Journal { "r.OnDisable" }));
    // The lookup already fails before another frame runs, so removal from the object is not put
    // off.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

// Answers are kept between lookups; each of these changes must show in the next one.
TEST_F(GameObject, LookupsSeeComponentsAddedOrDestroyedSinceTheLastAsk)
{
    class Third : public Component { };
    class Fourth : public Component { };
    class Fifth : public Component { };
    Kiln::GameObject& o = Make("o");
    o.AddComponent<Other>();
    const auto askAll = [&] {
        (void)o.GetComponent<Other>();
        (void)o.GetComponent<Third>();
        (void)o.GetComponent<Fourth>();
        (void)o.GetComponent<Fifth>();
        (void)o.GetComponent<Recorder>();
    };

    // Asked and not found, then added: found (by its class and through an interface whose
    // pointer is not the component's own).
    EXPECT_EQ(o.GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(o.GetComponent<ITagged>(), nullptr);
    Tagged& first = o.AddComponent<Tagged>(1);
    EXPECT_EQ(o.GetComponent<Tagged>(), &first);
    EXPECT_EQ(o.GetComponent<ITagged>(), static_cast<ITagged*>(&first));
    ASSERT_NE(o.GetComponent<ITagged>(), nullptr);
    EXPECT_EQ(o.GetComponent<ITagged>()->Tag(), 1);

    // A second one added leaves the first the answer; the first destroyed makes it the second,
    // also after more types were asked than are kept.
    Tagged& second = o.AddComponent<Tagged>(2);
    EXPECT_EQ(o.GetComponent<Tagged>(), &first);
    askAll();
    EXPECT_EQ(o.GetComponent<ITagged>(), static_cast<ITagged*>(&first));
    o.DestroyComponent(first);
    EXPECT_EQ(o.GetComponent<Tagged>(), &second);
    ASSERT_NE(o.GetComponent<ITagged>(), nullptr);
    EXPECT_EQ(o.GetComponent<ITagged>()->Tag(), 2);
    askAll();
    o.DestroyComponent(second);
    EXPECT_EQ(o.GetComponent<ITagged>(), nullptr);
    EXPECT_EQ(o.GetComponent<Tagged>(), nullptr);

    // Kept answers belong to their object.
    Kiln::GameObject& p = Make("p");
    EXPECT_EQ(p.GetComponent<Other>(), nullptr);
    EXPECT_NE(o.GetComponent<Other>(), nullptr);
}

} // namespace
} // namespace Kiln::Testing
