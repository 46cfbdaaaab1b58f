// The frame's phases: which components each phase visits, in frame order, only while they run, and
// Start before a component's first update whichever phase switched it on.
#include "platform/scene/JournalFixture.h"
#include "platform/storage/StoreFixture.h"

#include "core/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "storage/SqliteSettingsStore.h"

#include <string>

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

class Engine : public JournalFixture { };

TEST_F(Engine, PhasesRunInFrameOrderAndOnlyWhileRunning)
{
    Recorder* r = nullptr;
    scene->Build([&] { r = &Rec(Make("o"), "r"); });
    RunFrames(1);
    Take();

    // Two frames of 0.02 s: one fixed step each, between Start and Update.
    RunFrames(1, 0.02f);
    EXPECT_EQ(Take(), (Journal { "r.FixedUpdate", "r.Update", "r.LateUpdate" }));

    r->SetEnabled(false);
    Take();
    RunFrames(3, 0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Engine, ComponentsThatDoNotOverrideAPhaseAreNotVisited)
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

TEST_F(Engine, SwitchingManyTimesBetweenFramesKeepsThePhaseListsSmall)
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

TEST_F(Engine, ObjectSwitchedOffDuringUpdateIsNotUpdatedLaterThatFrame)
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

TEST_F(Engine, ComponentSwitchedOnDuringAFrameStartsBeforeAnyOfItsUpdates)
{
    // Whatever phase switches it on, the first hook after OnEnable is Start.
    for (const Detail::Phase phase : { Detail::PhaseFixedUpdate, Detail::PhaseUpdate, Detail::PhaseLateUpdate }) {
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

// Writes the frame's number under its own key in Update, and in LateUpdate notes what the file (on a
// connection of its own) holds by then.
class FrameWriter : public Component {
public:
    std::string path;
    int frames = 0;
    int inFileDuringFrame = -2;
    void Update() override
    {
        ++frames;
        Context::Current().Settings().SetInt("Update", frames);
    }
    void LateUpdate() override
    {
        inFileDuringFrame = StorageTest::CountRows(path, "SELECT coalesce(max(value), -1) FROM settings");
        Context::Current().Settings().SetInt("LateUpdate", frames);
    }
};

TEST_F(Engine, AFramesStoredWritesReachTheFileTogetherAtItsEnd)
{
    StorageTest::TempDir dir;
    const std::string path = dir / "settings.db";
    Kiln::SqliteSettingsStore store(path);
    context.SetSettings(store);
    FrameWriter& writer = Make("writer").AddComponent<FrameWriter>();
    writer.path = path;

    RunFrames(1);
    EXPECT_EQ(writer.inFileDuringFrame, -1) << "a write reached the file before its frame ended";
    EXPECT_EQ(StorageTest::CountRows(path, "SELECT count(*) FROM settings WHERE value = 1"), 2);
    RunFrames(1);
    EXPECT_EQ(writer.inFileDuringFrame, 1);
    EXPECT_EQ(StorageTest::CountRows(path, "SELECT count(*) FROM settings WHERE value = 2"), 2);
    EXPECT_EQ(store.UnsavedCount(), 0u);
    context.SetSettings(settings);
}

} // namespace
} // namespace Kiln::Testing
