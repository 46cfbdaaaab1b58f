// The lifecycle contract: creation hooks, enable/disable on every switch, Start before the first
// update, and which phases each component is called in.
#include "support/EngineFixture.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

using Journal = std::vector<std::string>;

// Writes every hook it receives, tagged with its own name.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag) : _journal(&journal), _tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    void Note(const char* hook) { _journal->push_back(_tag + "." + hook); }
    Journal* _journal;
    std::string _tag;
};

// Only Update: must never be visited in the other phases.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class LifecycleTest : public EngineFixture {
protected:
    // The journal goes before the engine does: unload first so the last OnDisable has somewhere to write.
    void TearDown() override { engine.Scenes().UnloadAll(); }

    Journal journal;
    Recorder& Rec(GameObject& o, const std::string& tag) { return o.AddComponent<Recorder>(journal, tag); }
    Journal Take()
    {
        Journal j;
        j.swap(journal);
        return j;
    }
    static Journal Only(const Journal& j, const std::string& hook)
    {
        Journal out;
        for (const auto& line : j)
            if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0)
                out.push_back(line);
        return out;
    }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStartInHierarchyOrder)
{
    engine.Scenes().Register(0, "level", [this](Scene& s) {
        GameObject& a = s.CreateObject("a");
        Rec(a, "a1");
        Rec(a, "a2");
        GameObject& child = s.CreateObject("a/child", &a);
        Rec(child, "c");
        GameObject& b = s.CreateObject("b");
        Rec(b, "b");
    });
    engine.Scenes().LoadScene(0);
    RunFrames(1);
    const Journal j = Take();
    const Journal expectedPrefix{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "c.Awake", "c.OnEnable",
                                 "b.Awake",  "b.OnEnable"};
    ASSERT_GE(j.size(), expectedPrefix.size());
    EXPECT_EQ(Journal(j.begin(), j.begin() + 8), expectedPrefix);
    EXPECT_EQ(Only(j, "Start"), (Journal{"a1.Start", "a2.Start", "c.Start", "b.Start"}));
    // Start comes before the first fixed step and update of the frame.
    EXPECT_EQ(j[8], "a1.Start");
}

TEST_F(LifecycleTest, ObjectLoadedInactiveWakesWhenFirstActivated)
{
    GameObject* sleeper = nullptr;
    scene->Build([&] {
        sleeper = &Make("sleeper");
        sleeper->SetActive(false);
        Rec(*sleeper, "s");
    });
    RunFrames(3);
    EXPECT_TRUE(Take().empty());

    sleeper->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"s.Awake", "s.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(Take().front(), "s.Start");

    // Awake and Start happen once only.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    RunFrames(1);
    const Journal j = Take();
    EXPECT_EQ(Only(j, "Awake").size(), 0u);
    EXPECT_EQ(Only(j, "Start").size(), 0u);
    EXPECT_EQ(Journal(j.begin(), j.begin() + 2), (Journal{"s.OnDisable", "s.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakenedButNotEnabledOrStarted)
{
    Recorder* r = nullptr;
    scene->Build([&] {
        GameObject& o = Make("o");
        r = &Rec(o, "r");
        r->SetEnabled(false);
    });
    RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"r.Awake"}));

    r->SetEnabled(true);
    RunFrames(1);
    const Journal j = Take();
    EXPECT_EQ(Journal(j.begin(), j.begin() + 2), (Journal{"r.OnEnable", "r.Start"}));
}

TEST_F(LifecycleTest, EnableAndDisableOnEverySwitchOfTheObjectOrAnAncestor)
{
    GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr;
    scene->Build([&] {
        root = &Make("root");
        mid = &Make("mid", root);
        leaf = &Make("leaf", mid);
        Rec(*mid, "m");
        Rec(*leaf, "l");
    });
    Take();

    root->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"m.OnDisable", "l.OnDisable"}));
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());

    // Switching a child off below an inactive ancestor changes nothing that runs.
    leaf->SetActive(false);
    EXPECT_TRUE(Take().empty());
    root->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"m.OnEnable"}));
    leaf->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"l.OnEnable"}));

    // Re-parenting under an inactive object disables; back under an active one enables.
    GameObject& off = Make("off");
    off.SetActive(false);
    leaf->SetParent(&off);
    EXPECT_EQ(Take(), (Journal{"l.OnDisable"}));
    leaf->SetParent(mid);
    EXPECT_EQ(Take(), (Journal{"l.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeThatSwitchesAnotherObjectOffKeepsItAsleep)
{
    class Switcher : public Component {
    public:
        GameObject* target = nullptr;
        void Awake() override { target->SetActive(false); }
    };
    GameObject* later = nullptr;
    scene->Build([&] {
        GameObject& first = Make("first");
        later = &Make("later");
        Rec(*later, "later");
        first.AddComponent<Switcher>().target = later;
    });
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
    later->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"later.Awake", "later.OnEnable"}));
}

TEST_F(LifecycleTest, PhasesRunInFrameOrderAndOnlyWhileRunning)
{
    Recorder* r = nullptr;
    scene->Build([&] { r = &Rec(Make("o"), "r"); });
    RunFrames(1);
    Take();

    // Two frames of 0.02 s: one fixed step each, between Start and Update.
    RunFrames(1, 0.02f);
    EXPECT_EQ(Take(), (Journal{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    r->SetEnabled(false);
    Take();
    RunFrames(3, 0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentsThatDoNotOverrideAPhaseAreNotVisited)
{
    scene->Build([&] {
        for (int i = 0; i < 10; ++i)
            Make("idle").AddComponent<Component>();
        Make("busy").AddComponent<UpdateOnly>();
    });
    RunFrames(1);
    EXPECT_EQ(engine.RunningCount(Detail::PhaseUpdate), 1u);
    EXPECT_EQ(engine.RunningCount(Detail::PhaseFixedUpdate), 0u);
    EXPECT_EQ(engine.RunningCount(Detail::PhaseLateUpdate), 0u);
}

TEST_F(LifecycleTest, SwitchingManyTimesBetweenFramesKeepsThePhaseListsSmall)
{
    UpdateOnly& u = Make("toggled").AddComponent<UpdateOnly>();
    for (int i = 0; i < 10000; ++i) {
        u.Object().SetActive(false);
        u.Object().SetActive(true);
    }
    EXPECT_LT(engine.PhaseSlots(Detail::PhaseUpdate), 64u);
    RunFrames(1);
    EXPECT_EQ(u.updates, 1);
}

TEST_F(LifecycleTest, ObjectSwitchedOffDuringUpdateIsNotUpdatedLaterThatFrame)
{
    class Killer : public Component {
    public:
        GameObject* victim = nullptr;
        void Update() override { victim->SetActive(false); }
    };
    UpdateOnly* victim = nullptr;
    scene->Build([&] {
        Killer& killer = Make("killer").AddComponent<Killer>();
        killer.victim = &Make("victim");
        victim = &killer.victim->AddComponent<UpdateOnly>();
    });
    RunFrames(3);
    EXPECT_EQ(victim->updates, 0);
}

TEST_F(LifecycleTest, AddComponentToLiveObjectWakesItAtOnce)
{
    GameObject& o = Make("o");
    Rec(o, "late");
    EXPECT_EQ(Take(), (Journal{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedComponentStopsAndIsNoLongerFound)
{
    GameObject& o = Make("o");
    Recorder& r = Rec(o, "r");
    Take();
    o.DestroyComponent(r);
    EXPECT_EQ(Take(), (Journal{"r.OnDisable"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

} // namespace
} // namespace Kiln::Testing

namespace Kiln::Testing {
namespace {

// Switches its target on in the phase it is told to, once.
class LateSwitcher : public Component {
public:
    GameObject* target = nullptr;
    Detail::Phase when = Detail::PhaseUpdate;
    void FixedUpdate() override { Fire(Detail::PhaseFixedUpdate); }
    void Update() override { Fire(Detail::PhaseUpdate); }
    void LateUpdate() override { Fire(Detail::PhaseLateUpdate); }

private:
    void Fire(Detail::Phase phase)
    {
        if (phase == when && target && !target->ActiveSelf())
            target->SetActive(true);
    }
};

TEST_F(LifecycleTest, ComponentSwitchedOnDuringAFrameStartsBeforeAnyOfItsUpdates)
{
    // Whatever phase switches it on, the first hook after OnEnable is Start.
    for (const Detail::Phase phase : {Detail::PhaseFixedUpdate, Detail::PhaseUpdate, Detail::PhaseLateUpdate}) {
        SCOPED_TRACE(static_cast<int>(phase));
        GameObject* target = nullptr;
        GameObject* switcher = nullptr;
        scene->Build([&] {
            // The target comes first, so its slot in each phase list is ahead of the switcher's.
            target = &Make("target");
            target->SetActive(false);
            Rec(*target, "t");
            switcher = &Make("switcher");
            LateSwitcher& s = switcher->AddComponent<LateSwitcher>();
            s.target = target;
            s.when = phase;
        });
        // 0.04 s frames: two fixed steps each, so a second step could run before Start.
        RunFrames(3, 0.04f);
        switcher->SetActive(false);
        target->SetActive(false);
        const Journal j = Take();
        ASSERT_GE(j.size(), 3u);
        EXPECT_EQ(j[0], "t.Awake");
        EXPECT_EQ(j[1], "t.OnEnable");
        EXPECT_EQ(j[2], "t.Start");
    }
}

} // namespace
} // namespace Kiln::Testing
