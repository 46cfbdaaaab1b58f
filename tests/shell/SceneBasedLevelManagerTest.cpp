/*
 * Checks how a level scene is chosen, loaded beside the running scene and searched for its Level.
 * The fixture registers scenes with the engine under build indices and lists two of them in the
 * container, and the manager looks up an entry there and asks for its index. Choosing happens
 * inside LoadLevel, but the scene arrives with the next frame, so the tests run frames before they
 * look at the level or the count of raised events.
 */
#include "shell/SceneBasedLevelManager.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "shell/Level.h"
#include "shell/ScenesContainer.h"
#include "shell/Statistics.h"
#include "support/EngineFixture.h"

#include <string>

namespace Harrowmint {
namespace {

class SceneBasedLevelManagerTest : public Kiln::Testing::EngineFixture {
protected:
    SceneBasedLevelManagerTest()
    {
        RegisterLevelScene(2, "Meadow", true);
        RegisterLevelScene(3, "Harbour", true);
        RegisterLevelScene(4, "Empty", false);
        // The "Empty" scene is registered but left out of the list. Tests that need it push it on
        // as the third entry, index 2.
        container.levels = { { "levels/Meadow", "Meadow", 2 }, { "levels/Harbour", "Harbour", 3 } };
        manager = &Make("Levels").AddComponent<SceneBasedLevelManager>();
        manager->SetScenesContainer(&container);
        manager->OnLevelLoaded.Subscribe([this] {
            ++loadedRaised;
            // Taken inside the event, because a check after the frame could not tell whether the
            // level was already running when the event was raised.
            levelAwakeWhenRaised = manager->CurrentLevel() && manager->CurrentLevel()->IsRunning();
        });
    }

    void RegisterLevelScene(int buildIndex, const std::string& name, bool withLevel)
    {
        engine.Scenes().Register(buildIndex, name, [name, withLevel](Kiln::Scene& s) {
            // The props object is created first, so the Level is not on the scene's first root
            // object and the search has to go past it.
            s.CreateObject(name + " props");
            Kiln::GameObject& root = s.CreateObject(name + " root");
            if (withLevel)
                root.AddComponent<Level>();
        });
    }

    ScenesContainer container;
    SceneBasedLevelManager* manager = nullptr;
    int loadedRaised = 0;
    bool levelAwakeWhenRaised = false;
};

TEST_F(SceneBasedLevelManagerTest, LoadsTheStoredLevelSceneAdditivelyAndReportsIt)
{
    Statistics::SetCurrentLevelIndex(1);
    manager->LoadLevel();
    ASSERT_NE(manager->CurrentLevelScene(), nullptr);
    EXPECT_EQ(manager->CurrentLevelScene()->name, "Harbour");
    // The load happens between frames.
    EXPECT_EQ(loadedRaised, 0);
    EXPECT_EQ(engine.Scenes().SceneByBuildIndex(3), nullptr);

    RunFrames(1);
    EXPECT_EQ(loadedRaised, 1);
    EXPECT_TRUE(levelAwakeWhenRaised);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(&manager->CurrentLevel()->Object().OwnerScene(), engine.Scenes().SceneByBuildIndex(3));
    // Additive: the scene that holds the manager is still there.
    EXPECT_TRUE(manager->IsRunning());
    // Two more frames must not raise the event again for the same load.
    RunFrames(2);
    EXPECT_EQ(loadedRaised, 1);
}

TEST_F(SceneBasedLevelManagerTest, SceneWithoutLevelLogsAnErrorAndRaisesNothing)
{
    container.levels.push_back({ "levels/Empty", "Empty", 4 });
    Statistics::SetCurrentLevelIndex(2);
    manager->LoadLevel();
    RunFrames(2);
    EXPECT_EQ(loadedRaised, 0);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Kiln::LogLevel::Error);
    EXPECT_TRUE(log.Contains("no Level component on the loaded scene"));
}

// The Level from Meadow must not be taken for the new scene's own. If the search reached beyond
// the scene just loaded, the event would be raised a second time and the count would be 2.
TEST_F(SceneBasedLevelManagerTest, AnEarlierLevelSceneDoesNotStandInForAMissingLevel)
{
    manager->LoadLevel(0);
    RunFrames(1);
    ASSERT_EQ(loadedRaised, 1);
    container.levels.push_back({ "levels/Empty", "Empty", 4 });
    manager->LoadLevel(2);
    RunFrames(1);
    EXPECT_EQ(loadedRaised, 1);
    EXPECT_TRUE(log.Contains("no Level component on the loaded scene"));
}

// In debug mode the name decides: Harbour is played although no level index has been stored.
TEST_F(SceneBasedLevelManagerTest, DebugSwitchPicksTheSceneByName)
{
    container.isDebug = true;
    container.debugLevelName = "Harbour";
    manager->LoadLevel();
    RunFrames(1);
    EXPECT_EQ(manager->CurrentLevelScene()->buildIndex, 3);
    EXPECT_EQ(loadedRaised, 1);

    // An unknown name clears the current entry instead of leaving Harbour in place, and the
    // message is written within the call.
    container.debugLevelName = "Nowhere";
    manager->LoadLevel();
    EXPECT_EQ(manager->CurrentLevelScene(), nullptr);
    EXPECT_TRUE(log.Contains("no level scene named 'Nowhere'"));
}

// Index 9 with two entries plays the last one, but the limit is not written back: the store still
// says 9.
TEST_F(SceneBasedLevelManagerTest, IndexPastTheListPlaysTheLastScene)
{
    Statistics::SetCurrentLevelIndex(9);
    manager->LoadLevel();
    RunFrames(1);
    EXPECT_EQ(manager->CurrentLevelScene()->name, "Harbour");
    EXPECT_EQ(loadedRaised, 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 9);
}

TEST_F(SceneBasedLevelManagerTest, UnregisteredBuildIndexIsAnErrorNotACrash)
{
    container.levels = { { "levels/Lost", "Lost", 17 } };
    EXPECT_NO_THROW(manager->LoadLevel());
    // The failure is reported by LoadLevel itself, before a frame runs. The frame after it shows
    // that no event follows.
    EXPECT_TRUE(log.Contains("no scene at build index 17"));
    RunFrames(1);
    EXPECT_EQ(loadedRaised, 0);
}

} // namespace
} // namespace Harrowmint
