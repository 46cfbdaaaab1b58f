// Scene loading: replacing and additive loads, every Awake of a load before any Start, and objects
// that survive loads.
#include "platform/scene/JournalFixture.h"
#include "platform/scene/Tagged.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

// Drives scene loads through the engine's manager and reads the order of events from the journal.
// A test registers builders under an index, asks for a load, then runs frames, because the load
// takes effect in a frame and not in the call. The builders capture the fixture so that their
// Recorders write into its journal. A replacing load stops and announces the old scene before the
// new one wakes, and trees marked persistent are carried across. The fixture starts with an empty
// scene of its own, which counts in the results.
class SceneManager : public JournalFixture { };

TEST_F(SceneManager, SceneLoadRunsEveryAwakeBeforeAnyStartInHierarchyOrder)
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
    const Journal expectedPrefix { "a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "c.Awake", "c.OnEnable",
        "b.Awake", "b.OnEnable" };
    // Stops the test here if the journal is too short, since the next line takes an iterator eight
    // entries in.
    ASSERT_GE(j.size(), expectedPrefix.size());
    EXPECT_EQ(Journal(j.begin(), j.begin() + 8), expectedPrefix);
    EXPECT_EQ(Only(j, "Start"), (Journal { "a1.Start", "a2.Start", "c.Start", "b.Start" }));
    // Start comes before the first fixed step and update of the frame.
    EXPECT_EQ(j[8], "a1.Start");
}

TEST_F(SceneManager, LoadSceneReplacesScenesButKeepsPersistentObjects)
{
    Kiln::SceneManager& scenes = engine.Scenes();
    scenes.Register(0, "boot", [this](Scene& s) {
        GameObject& keeper = s.CreateObject("keeper");
        Rec(keeper, "keeper");
        keeper.DontDestroyOnLoad();
        Rec(s.CreateObject("temporary"), "temporary");
    });
    scenes.Register(1, "game", [](Scene& s) { s.CreateObject("level").AddComponent<Tagged>(7); });
    // An index nobody registered is refused in the call itself, not in the frame that would have
    // loaded it.
    EXPECT_THROW(scenes.LoadScene(5), std::out_of_range);

    scenes.LoadScene(0);
    RunFrames(1);
    EXPECT_EQ(scenes.FindObjectsOfType<Recorder>().size(), 2u);

    // Drops the boot scene's lines, so the OnDisable check below sees the second load alone.
    Take();
    scenes.LoadScene(1);
    // Nothing changes until the next frame begins.
    EXPECT_EQ(scenes.FindObjectOfType<Tagged>(), nullptr);
    RunFrames(1);
    EXPECT_EQ(Only(Take(), "OnDisable"), (Journal { "temporary.OnDisable" }));
    EXPECT_EQ(scenes.FindObjectsOfType<Recorder>().size(), 1u);
    ASSERT_NE(scenes.FindObjectOfType<Tagged>(), nullptr);
    EXPECT_EQ(scenes.FindObjectOfType<Tagged>()->Tag(), 7);
    EXPECT_EQ(scenes.FindObjectOfType<Recorder>()->Object().Name(), "keeper");
}

TEST_F(SceneManager, AdditiveAsyncLoadReportsCompletionAfterItsObjectsAreAwake)
{
    Kiln::SceneManager& scenes = engine.Scenes();
    scenes.Register(2, "extra", [this](Scene& s) { Rec(s.CreateObject("x"), "x"); });
    AsyncOperation& op = scenes.LoadSceneAsync(2);
    bool awakeAtCompletion = false;
    int completions = 0;
    // Subscribed before any frame runs, so the completion cannot be missed.
    op.Completed.Subscribe([&] {
        ++completions;
        // Reads the journal in place instead of calling Take, to record what had already woken at
        // the moment of completion.
        awakeAtCompletion = Only(journal, "Awake") == Journal { "x.Awake" };
    });
    EXPECT_FALSE(op.IsDone());
    RunFrames(2);
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(awakeAtCompletion);
    // Additive: the fixture's own scene is still loaded.
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    // The operation hands back the scene it loaded, known by the index it was registered under.
    EXPECT_EQ(op.LoadedScene()->BuildIndex(), 2);
}

TEST_F(SceneManager, ObjectsMarkedPersistentByTheBuilderWakeWithTheLoadAndKeepRunning)
{
    Recorder* keeper = nullptr;
    Kiln::SceneManager& scenes = engine.Scenes();
    scenes.Register(0, "boot", [&](Kiln::Scene& s) {
        Rec(s.CreateObject("first"), "first");
        GameObject& services = s.CreateObject("services");
        keeper = &Rec(services, "keeper");
        Rec(s.CreateObject("child", &services), "child");
        // Marked after its child is attached, so the whole tree moves: child is never marked
        // itself, yet it goes on updating after the next load.
        services.DontDestroyOnLoad();
        Rec(s.CreateObject("last"), "last");
        GameObject& tail = s.CreateObject("tail");
        Rec(tail, "tail");
        tail.DontDestroyOnLoad();
    });
    scenes.Register(1, "game", [](Kiln::Scene& s) { s.CreateObject("level"); });

    scenes.LoadScene(0);
    RunFrames(1);
    // Every Awake of the load before any Start, the marked trees in their places among the roots.
    const Journal woken { "first.Awake", "first.OnEnable", "keeper.Awake", "keeper.OnEnable", "child.Awake",
        "child.OnEnable", "last.Awake", "last.OnEnable", "tail.Awake", "tail.OnEnable", "first.Start", "keeper.Start",
        "child.Start", "last.Start", "tail.Start" };
    const Journal boot = Take();
    ASSERT_GE(boot.size(), woken.size());
    // Compares the leading entries only, because the same frame goes on to write update lines
    // after the Starts.
    EXPECT_EQ(Journal(boot.begin(), boot.begin() + static_cast<std::ptrdiff_t>(woken.size())), woken);
    EXPECT_EQ(&keeper->Object().OwnerScene(), &scenes.PersistentScene());
    // The dot matters: Only matches line endings, so a plain "Update" would also pick up
    // FixedUpdate and LateUpdate.
    EXPECT_EQ(Only(boot, ".Update"),
        (Journal { "first.Update", "keeper.Update", "child.Update", "last.Update", "tail.Update" }));

    scenes.LoadScene(1);
    RunFrames(2);
    // The boot scene's own objects stop; the marked trees run on and never wake twice.
    const Journal game = Take();
    EXPECT_EQ(Only(game, "OnDisable"), (Journal { "first.OnDisable", "last.OnDisable" }));
    EXPECT_TRUE(Only(game, "Awake").empty());
    EXPECT_TRUE(Only(game, "Start").empty());
    // Two frames give two rounds of three updates. The first round shows that the kept trees miss
    // no update in the frame that swaps the scenes.
    EXPECT_EQ(Only(game, ".Update"),
        (Journal { "keeper.Update", "child.Update", "tail.Update", "keeper.Update", "child.Update", "tail.Update" }));
    EXPECT_TRUE(keeper->IsRunning());
}

TEST_F(SceneManager, EachSceneThatGoesIsAnnouncedOnceAfterItsObjectsStop)
{
    Kiln::SceneManager& scenes = engine.Scenes();
    scenes.Register(0, "city", [this](Kiln::Scene& s) { Rec(s.CreateObject("house"), "house"); });
    Journal announced;
    // Each scene adds two entries: its name with the last journal line at that moment, then its
    // first root or "no roots".
    scenes.SceneUnloaded.Subscribe([&](const Kiln::Scene& gone) {
        // Its objects have had their OnDisable and are still there to be let go of.
        announced.push_back(gone.Name() + " after " + (journal.empty() ? "nothing" : journal.back()));
        announced.push_back(gone.Roots().empty() ? "no roots" : gone.Roots().front()->Name());
    });
    // A replacing load takes the fixture's empty scene.
    scenes.LoadScene(0);
    RunFrames(1);
    EXPECT_EQ(announced, (Journal { "test after nothing", "no roots" }));
    // Empties the journal so that the last line seen at the next announcement must come from the
    // city being unloaded.
    Take();

    // And then the city it loaded; the persistent scene stays.
    announced.clear();
    scenes.PersistentScene();
    scenes.LoadScene(0);
    RunFrames(1);
    // The last line is the old house's OnDisable and not an Awake, so the old city is announced
    // before the new house wakes.
    EXPECT_EQ(announced, (Journal { "city after house.OnDisable", "house" }));

    announced.clear();
    journal.clear();
    // Takes effect without a frame. The persistent scene goes last and holds no Recorder, so the
    // journal still ends with the house's OnDisable when it is announced.
    scenes.UnloadAll();
    EXPECT_EQ(announced,
        (Journal { "city after house.OnDisable", "house", "DontDestroyOnLoad after house.OnDisable", "no roots" }));
}

} // namespace
} // namespace Kiln::Testing
