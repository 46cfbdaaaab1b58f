/*
 * Checks how the level manager picks a template, copies it into the scene and reports the new
 * level. The stored index in Statistics chooses from the container's list, LoadLevel builds that
 * template under the holder, and the loaded event follows in the level's first frame.
 * IncreaseLevelNumber moves the stored numbers, and a LoadLevel after it shows what they choose.
 * The manager is given the address of the fixture's container, so tests can change the list or the
 * debug switch before a load.
 */
#include "shell/TemplateBasedLevelManager.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/Level.h"
#include "shell/Statistics.h"
#include "shell/TemplateBasedLevelHolder.h"
#include "shell/TemplatesContainer.h"
#include "support/EngineFixture.h"

#include <limits>
#include <string>

namespace Harrowmint {
namespace {

// Makes a template whose builder creates a named root with a ground child. The lambda holds its
// own copies of the name and the flag, since it runs after this call has returned. Passing false
// leaves out the Level component, which the error test needs.
Kiln::Template LevelTemplate(std::string name, bool withLevel = true)
{
    return { name, [name, withLevel](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
                Kiln::GameObject& root = scene.CreateObject(name, parent);
                if (withLevel)
                    root.AddComponent<Level>();
                scene.CreateObject(name + " ground", &root);
                return root;
            } };
}

class TemplateBasedLevelManagerTest : public Kiln::Testing::EngineFixture {
protected:
    TemplateBasedLevelManagerTest()
    {
        container.levels = { LevelTemplate("Level 1"), LevelTemplate("Level 2"), LevelTemplate("Level 3") };
        container.debugLevel = LevelTemplate("Debug level");
        Kiln::GameObject& holderObject = Make("Level holder");
        // Away from the origin, so a level left at the origin would fail the comparison with the
        // holder's position.
        holderObject.Transform().SetPosition({ 5.0f, 0.0f, -2.0f });
        holder = &holderObject.AddComponent<TemplateBasedLevelHolder>();
        manager = &Make("Levels").AddComponent<TemplateBasedLevelManager>();
        manager->SetLevelParent(holder);
        manager->SetTemplatesContainer(&container);
        manager->OnLevelLoaded.Subscribe([this] { ++loadedRaised; });
    }

    TemplatesContainer container;
    TemplateBasedLevelHolder* holder = nullptr;
    TemplateBasedLevelManager* manager = nullptr;
    int loadedRaised = 0;
};

TEST_F(TemplateBasedLevelManagerTest, FirstRunCopiesTheFirstTemplateUnderTheHolder)
{
    manager->LoadLevel();
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    Kiln::GameObject& level = manager->CurrentLevel()->Object();
    EXPECT_EQ(level.Name(), "Level 1");
    EXPECT_EQ(level.Parent(), &holder->Object());
    EXPECT_EQ(level.Transform().Position(), holder->Transform().Position());
    EXPECT_EQ(level.MadeFrom(), &container.levels[0]);
    EXPECT_EQ(manager->CurrentLevelIndex(), 0);
}

TEST_F(TemplateBasedLevelManagerTest, OnLevelLoadedWaitsForTheLevelsFirstFrameAndComesOnce)
{
    manager->LoadLevel();
    EXPECT_EQ(loadedRaised, 0);
    RunFrames(1);
    EXPECT_EQ(loadedRaised, 1);
    // The level's own event has no subscriber left by now, so a second raise from it would not
    // reach the manager.
    EXPECT_EQ(manager->CurrentLevel()->OnLevelLoaded.SubscriberCount(), 0u);
    RunFrames(3);
    EXPECT_EQ(loadedRaised, 1);
}

TEST_F(TemplateBasedLevelManagerTest, StoredIndexChoosesTheTemplate)
{
    struct Case {
        int stored;
        const char* expectedName;
        int expectedIndex;
    };
    // With three templates the last index is 2, so stored 3 and 40 both come down to 2, while 1
    // and 2 are used as they are.
    for (const Case& c :
        { Case { 1, "Level 2", 1 }, Case { 2, "Level 3", 2 }, Case { 3, "Level 3", 2 }, Case { 40, "Level 3", 2 } }) {
        Statistics::SetCurrentLevelIndex(c.stored);
        manager->LoadLevel();
        EXPECT_EQ(manager->CurrentLevel()->Object().Name(), c.expectedName) << c.stored;
        EXPECT_EQ(manager->CurrentLevelIndex(), c.expectedIndex) << c.stored;
        // Falling back to the last template leaves the stored number alone.
        EXPECT_EQ(Statistics::CurrentLevelIndex(), c.stored);
    }
}

TEST_F(TemplateBasedLevelManagerTest, DebugSwitchPlaysTheDebugTemplate)
{
    container.isDebug = true;
    // Index 1 would give Level 2, so the debug name shows that the switch wins over the stored
    // number.
    Statistics::SetCurrentLevelIndex(1);
    manager->LoadLevel();
    EXPECT_EQ(manager->CurrentLevel()->Object().Name(), "Debug level");
}

TEST_F(TemplateBasedLevelManagerTest, SecondLoadPutsAnotherLevelBesideTheFirst)
{
    manager->LoadLevel();
    Level* first = manager->CurrentLevel();
    manager->LoadLevel();
    Level* second = manager->CurrentLevel();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->Object().ActiveInHierarchy());
    EXPECT_EQ(holder->Object().Children().size(), 2u);
    RunFrames(1);
    // Each level's first frame is passed on once.
    EXPECT_EQ(loadedRaised, 2);
}

TEST_F(TemplateBasedLevelManagerTest, LoadLevelByIdLeavesTheStoredIndex)
{
    manager->LoadLevel(1);
    EXPECT_EQ(manager->CurrentLevel()->Object().Name(), "Level 2");
    EXPECT_FALSE(settings.HasKey("CurrentLevelNumber"));
}

TEST_F(TemplateBasedLevelManagerTest, TemplateWithoutLevelOrEmptyListLogsAnErrorAndRaisesNothing)
{
    container.levels = { LevelTemplate("Broken", false) };
    manager->LoadLevel();
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(log.Contains("has no Level component"));

    container.levels.clear();
    manager->LoadLevel();
    EXPECT_TRUE(log.Contains("no level templates"));
    // The event would come with a level's first frame, so a count of zero proves something only
    // after frames have run.
    RunFrames(2);
    EXPECT_EQ(loadedRaised, 0);
}

TEST_F(TemplateBasedLevelManagerTest, IncreaseLevelNumberCountsUpAndMarksTheEnd)
{
    // From a fresh store the index goes from 0 to 1 and the player level from 1 to 2. After three
    // calls they are 3 and 4, and index 3 is one past the last template, which marks the end.
    manager->IncreaseLevelNumber();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 1);
    EXPECT_EQ(Statistics::PlayerLevel(), 2);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    manager->IncreaseLevelNumber();
    manager->IncreaseLevelNumber();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 3);
    EXPECT_EQ(Statistics::PlayerLevel(), 4);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    // Without the randomizer the index runs on and the last template keeps being played.
    manager->IncreaseLevelNumber();
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 4);
    manager->LoadLevel();
    EXPECT_EQ(manager->CurrentLevel()->Object().Name(), "Level 3");
}

// Numbers at the top of an int (only a damaged store holds them) stay there rather than wrapping.
TEST_F(TemplateBasedLevelManagerTest, IncreaseLevelNumberStopsAtTheLargestNumber)
{
    Statistics::SetPlayerLevel(std::numeric_limits<int>::max());
    Statistics::SetCurrentLevelIndex(std::numeric_limits<int>::max());
    // Adding one to the largest int is undefined in C++, so the increase has to stop before the
    // addition.
    manager->IncreaseLevelNumber();
    EXPECT_EQ(Statistics::PlayerLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(Statistics::CurrentLevelIndex(), std::numeric_limits<int>::max());
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
}

TEST_F(TemplateBasedLevelManagerTest, RandomizerAfterTheEndNeverRepeatsTheLevelJustPlayed)
{
    manager->SetLevelRandomizerAfterAllLevelsCompleted(true);
    // Index 2 is the last of three, so the very first increase already runs past the end and needs
    // the randomizer.
    Statistics::SetCurrentLevelIndex(2);
    manager->LoadLevel();
    // One round could miss a repeat by luck. A uniform pick among all three would avoid it thirty
    // times running with a chance of (2/3)^30, about five in a million.
    for (int i = 0; i < 30; ++i) {
        const int before = manager->CurrentLevelIndex();
        manager->IncreaseLevelNumber();
        const int next = Statistics::CurrentLevelIndex();
        ASSERT_GE(next, 0);
        ASSERT_LT(next, 3);
        EXPECT_NE(next, before) << i;
        manager->LoadLevel();
    }
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
}

} // namespace
} // namespace Harrowmint
