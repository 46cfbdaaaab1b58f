// Scene objects: transforms, finding components, templates, scene loading and persistence.
#include "support/EngineFixture.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

class ITagged {
public:
    virtual ~ITagged() = default;
    virtual int Tag() const = 0;
};

class Tagged : public Component, public ITagged {
public:
    explicit Tagged(int tag)
        : _tag(tag)
    {
    }
    int Tag() const override { return _tag; }

private:
    int _tag;
};

class Other : public Component { };

bool Near(const Vector3& a, const Vector3& b)
{
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

using SceneTest = EngineFixture;

TEST_F(SceneTest, WorldPoseFollowsParentsAndReparentingKeepsWhatTheCallerAsks)
{
    GameObject& parent = Make("parent");
    parent.Transform().SetLocalPosition({ 10, 0, 0 });
    parent.Transform().SetLocalRotation(Math::Euler(0, 90, 0));
    parent.Transform().SetLocalScale({ 2, 2, 2 });
    GameObject& child = Make("child", &parent);
    child.Transform().SetLocalPosition({ 0, 0, 1 });

    // A positive turn about y takes +z toward +x; scale 2 doubles the offset.
    EXPECT_TRUE(Near(child.Transform().Position(), { 12, 0, 0 }));
    EXPECT_TRUE(Near(child.Transform().Forward(), { 1, 0, 0 }));

    GameObject& other = Make("other");
    other.Transform().SetLocalPosition({ 0, 5, 0 });
    child.SetParent(&other, true);
    EXPECT_TRUE(Near(child.Transform().Position(), { 12, 0, 0 }));
    child.SetParent(&parent, true);
    child.SetParent(&other, false);
    EXPECT_TRUE(Near(child.Transform().Position(), { 0, 5, 1 }));

    EXPECT_THROW(parent.SetParent(&parent), std::logic_error);
}

TEST_F(SceneTest, LookRotationPutsForwardOnTheDirection)
{
    const Vector3 dirs[] = { { 1, 0, 0 }, { 0, 0, -1 }, { 1, 0, 1 }, { 0.3f, 0.5f, -2 } };
    for (Vector3 d : dirs) {
        const Quaternion q = Math::LookRotation(d);
        EXPECT_TRUE(Near(q * Math::Forward, glm::normalize(d))) << d.x << "," << d.y << "," << d.z;
        EXPECT_GT((q * Math::Up).y, 0.0f);
    }
    EXPECT_EQ(Math::LookRotation({ 0, 0, 0 }), Math::Identity());
}

TEST_F(SceneTest, FindsComponentsByTypeAndInterfaceInHierarchyOrder)
{
    GameObject& root = Make("root");
    GameObject& a = Make("a", &root);
    GameObject& a1 = Make("a1", &a);
    GameObject& b = Make("b", &root);
    root.AddComponent<Other>();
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
    EXPECT_EQ(tags(root.GetComponentsInChildren<ITagged>()), (std::vector<int> { 3 }));
    EXPECT_EQ(tags(root.GetComponentsInChildren<ITagged>(true)), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(a1.GetComponentInParent<Other>(), root.GetComponent<Other>());

    EXPECT_EQ(engine.Scenes().FindObjectOfType<Tagged>()->Tag(), 3);
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<ITagged>(true).size(), 3u);
}

TEST_F(SceneTest, TemplateCopiesRememberTheirTemplateAndWakeWhenComplete)
{
    struct Probe : Component {
        bool sawChildAtAwake = false;
        void Awake() override { sawChildAtAwake = Object().FindChild("part") != nullptr; }
    };
    Template crate { "crate", [](Scene& s, GameObject* parent) -> GameObject& {
                        GameObject& root = s.CreateObject("crate", parent);
                        root.AddComponent<Probe>();
                        s.CreateObject("part", &root);
                        return root;
                    } };
    GameObject& first = scene->Instantiate(crate, Vector3 { 1, 2, 3 }, Math::Identity());
    EXPECT_TRUE(first.GetComponent<Probe>()->sawChildAtAwake);
    EXPECT_EQ(first.MadeFrom(), &crate);
    EXPECT_TRUE(Near(first.Transform().Position(), { 1, 2, 3 }));

    GameObject& copy = scene->InstantiateCopy(first);
    EXPECT_NE(&copy, &first);
    EXPECT_EQ(copy.MadeFrom(), &crate);

    GameObject& plain = Make("plain");
    EXPECT_THROW(scene->InstantiateCopy(plain), std::logic_error);
}

struct Counter : Component {
    static inline int disabled = 0;
    void OnDisable() override { ++disabled; }
};

TEST_F(SceneTest, LoadSceneReplacesScenesButKeepsPersistentObjects)
{
    SceneManager& scenes = engine.Scenes();
    scenes.Register(0, "boot", [](Scene& s) {
        GameObject& keeper = s.CreateObject("keeper");
        keeper.AddComponent<Counter>();
        keeper.DontDestroyOnLoad();
        s.CreateObject("temporary").AddComponent<Counter>();
    });
    scenes.Register(1, "game", [](Scene& s) { s.CreateObject("level").AddComponent<Tagged>(7); });
    EXPECT_THROW(scenes.LoadScene(5), std::out_of_range);

    scenes.LoadScene(0);
    RunFrames(1);
    EXPECT_EQ(scenes.FindObjectsOfType<Counter>().size(), 2u);

    Counter::disabled = 0;
    scenes.LoadScene(1);
    // Nothing changes until the next frame begins.
    EXPECT_EQ(scenes.FindObjectOfType<Tagged>(), nullptr);
    RunFrames(1);
    EXPECT_EQ(Counter::disabled, 1);
    EXPECT_EQ(scenes.FindObjectsOfType<Counter>().size(), 1u);
    ASSERT_NE(scenes.FindObjectOfType<Tagged>(), nullptr);
    EXPECT_EQ(scenes.FindObjectOfType<Tagged>()->Tag(), 7);
    EXPECT_EQ(scenes.FindObjectOfType<Counter>()->Object().Name(), "keeper");
}

struct AwakeFlag : Component {
    static inline bool awake = false;
    void Awake() override { awake = true; }
};

TEST_F(SceneTest, AdditiveAsyncLoadReportsCompletionAfterItsObjectsAreAwake)
{
    SceneManager& scenes = engine.Scenes();
    scenes.Register(2, "extra", [](Scene& s) { s.CreateObject("x").AddComponent<AwakeFlag>(); });
    AwakeFlag::awake = false;
    AsyncOperation& op = scenes.LoadSceneAsync(2);
    bool awakeAtCompletion = false;
    int completions = 0;
    op.Completed.Subscribe([&] {
        ++completions;
        awakeAtCompletion = AwakeFlag::awake;
    });
    EXPECT_FALSE(op.IsDone());
    RunFrames(2);
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(awakeAtCompletion);
    // Additive: the fixture's own scene is still loaded.
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    EXPECT_EQ(op.LoadedScene()->BuildIndex(), 2);
}

// Counts its hooks into a shared journal, so the order across objects shows.
struct HookJournal : Component {
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    int updates = 0;
    void Note(const char* hook) { journal->push_back(tag + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
};

TEST_F(SceneTest, ObjectsMarkedPersistentByTheBuilderWakeWithTheLoadAndKeepRunning)
{
    std::vector<std::string> journal;
    auto journalled = [&journal](GameObject& object, std::string tag) -> HookJournal& {
        HookJournal& h = object.AddComponent<HookJournal>();
        h.journal = &journal;
        h.tag = std::move(tag);
        return h;
    };
    HookJournal* keeper = nullptr;
    HookJournal* keeperChild = nullptr;
    SceneManager& scenes = engine.Scenes();
    scenes.Register(0, "boot", [&](Scene& s) {
        journalled(s.CreateObject("first"), "first");
        GameObject& services = s.CreateObject("services");
        keeper = &journalled(services, "keeper");
        keeperChild = &journalled(s.CreateObject("child", &services), "child");
        services.DontDestroyOnLoad();
        journalled(s.CreateObject("last"), "last");
        GameObject& tail = s.CreateObject("tail");
        journalled(tail, "tail");
        tail.DontDestroyOnLoad();
    });
    scenes.Register(1, "game", [](Scene& s) { s.CreateObject("level"); });

    scenes.LoadScene(0);
    RunFrames(1);
    // Every Awake of the load before any Start, the marked tree in its place among the roots.
    const std::vector<std::string> woken { "first.Awake", "first.OnEnable", "keeper.Awake", "keeper.OnEnable",
        "child.Awake", "child.OnEnable", "last.Awake", "last.OnEnable", "tail.Awake", "tail.OnEnable", "first.Start",
        "keeper.Start", "child.Start", "last.Start", "tail.Start" };
    EXPECT_EQ(journal, woken);
    EXPECT_EQ(&keeper->Object().OwnerScene(), &scenes.PersistentScene());
    EXPECT_EQ(keeper->updates, 1);

    journal.clear();
    scenes.LoadScene(1);
    RunFrames(2);
    // The boot scene's own objects stop; the marked tree runs on and never wakes twice.
    EXPECT_EQ(journal, (std::vector<std::string> { "first.OnDisable", "last.OnDisable" }));
    EXPECT_EQ(keeper->updates, 3);
    EXPECT_EQ(keeperChild->updates, 3);
    EXPECT_TRUE(keeper->IsRunning());
}

} // namespace
} // namespace Kiln::Testing
