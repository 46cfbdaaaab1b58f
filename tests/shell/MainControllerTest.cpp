/*
 * Runs the level flow that BuildLevelFlow puts together, from its first frame up to the move to
 * the next level, and checks what happens in which order. Build copies the parts the tests need
 * into fixture fields and subscribes to the game and victory windows. Window events and analytics
 * events then land in one shared trace, so their order relative to each other can be compared. The
 * stored level index and the scene list are set before Build, because the first frame already
 * loads from them. The last tests swap in an advertisement provider to check that saving and
 * loading keep their order around it.
 */
#include "shell/MainController.h"

#include "ShellUiFixture.h"
#include "city/LevelFlow.h"
#include "economy/MoneyHandler.h"
#include "particles/ParticleEffect.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/Level.h"
#include "shell/LevelManagerBase.h"
#include "shell/LevelManagerController.h"
#include "shell/MyAdsManager.h"
#include "shell/MyAnalyticsManager.h"
#include "shell/MyButton.h"
#include "shell/SceneUI.h"
#include "shell/ScenesContainer.h"
#include "shell/SettingButton.h"
#include "shell/Statistics.h"
#include "shell/TemplateBasedLevelHolder.h"
#include "shell/TemplatesContainer.h"
#include "shell/VictoryWindow.h"
#include "time/Time.h"

#include <string>
#include <vector>

namespace Harrowmint {
namespace {

// The factory captures the name by value because it runs long after this function has returned.
// The root object carries the same name, which is how the tests tell which template was played.
Kiln::Template LevelTemplate(std::string name)
{
    return { name, [name](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
                Kiln::GameObject& root = scene.CreateObject(name, parent);
                root.AddComponent<Level>();
                return root;
            } };
}

// Writes what the level flow did, in order, into one trace.
class TraceSink final : public IAnalyticsSink {
public:
    // Takes the button pointer by reference and keeps its address: the pointer is still null when
    // the sink is made and is filled later by Build.
    explicit TraceSink(std::vector<std::string>& trace, MyButton*& tapToPlay)
        : _trace(&trace)
        , _tapToPlay(&tapToPlay)
    {
    }
    void LevelStart(std::string_view name, std::string_view type, std::string_view diff) override
    {
        // The suffix appears only while the button's object is active at the moment of the event,
        // so a trace entry with it proves the button was put back before the report. The pointer
        // is followed without a null check, so an event must not arrive before Build has run.
        _trace->push_back("analytics " + std::string(name) + " " + std::string(type) + " " + std::string(diff)
            + ((*_tapToPlay)->Object().ActiveSelf() ? " (tap to play up)" : ""));
    }

private:
    std::vector<std::string>* _trace;
    MyButton** _tapToPlay;
};

class MainControllerTest : public Testing::ShellUiFixture {
protected:
    MainControllerTest()
    {
        templates.levels = { LevelTemplate("Level 1"), LevelTemplate("Level 2") };
        MyAnalyticsManager::AddSink(sink);
        // Starts from a rate other than 60, so the 60 expected later can only have come from
        // building the flow.
        engine.Time().SetTargetFrameRate(30);
    }
    // The sink list is reached through static calls and the sink is a member of this fixture, so
    // it has to be taken out before the member is destroyed.
    ~MainControllerTest() override { MyAnalyticsManager::RemoveSink(sink); }

    // The game scene's shell, built by the city, around a manager of the given kind and the
    // test's own levels.
    void Build(LevelManagerBaseType kind)
    {
        scene->Build([&] {
            const Orv::Wardhopper::LevelFlowParts flow
                = Orv::Wardhopper::BuildLevelFlow(*scene, { kind, &templates, &scenes });
            game = flow.screens.gameWindow;
            victory = flow.screens.victoryWindow;
            sceneUI = flow.screens.sceneUI;
            tapToPlay = flow.screens.tapToPlayButton;
            settingsButton = flow.screens.settingsButton;
            holder = flow.levels.holder;
            controller = flow.levels.controller;
            fireworks = flow.fireworks;
            main = flow.main;
            // A short fade, so taps are taken half a second in.
            game->SetFadeInDuration(0.2f);
        });
        // Started here so that the later checks for stopped and inactive fireworks show a real
        // change.
        fireworks->Play();
        // Both subscriptions are made after the build, so events raised while the scene is put
        // together stay out of the trace. The bool argument is ignored: the entry records what
        // IsShown says when the event arrives.
        victory->OnEnabled.Subscribe(
            [this](bool) { trace.push_back(victory->IsShown() ? "victory shown" : "victory hidden"); });
        game->OnEnabled.Subscribe([this](bool) { trace.push_back(game->IsShown() ? "game shown" : "game hidden"); });
    }

    // With withLevel false the scene still loads and has a root object, but a search for a Level
    // in it finds nothing.
    void RegisterLevelScene(int buildIndex, bool withLevel)
    {
        engine.Scenes().Register(buildIndex, "Level scene", [withLevel](Kiln::Scene& s) {
            Kiln::GameObject& root = s.CreateObject("Level scene root");
            if (withLevel)
                root.AddComponent<Level>();
        });
    }

    // Asks the controller afresh on each call, so after a load it gives the new level. A test that
    // wants to compare must keep the old pointer itself.
    Level* CurrentLevel() const { return controller->Current()->CurrentLevel(); }

    TemplatesContainer templates;
    ScenesContainer scenes;
    std::vector<std::string> trace;
    MyButton* tapToPlay = nullptr;
    // Declared after trace and tapToPlay because it keeps the addresses of both.
    TraceSink sink { trace, tapToPlay };
    GameWindow* game = nullptr;
    VictoryWindow* victory = nullptr;
    SceneUI* sceneUI = nullptr;
    MyButton* settingsButton = nullptr;
    TemplateBasedLevelHolder* holder = nullptr;
    LevelManagerController* controller = nullptr;
    Kiln::ParticleEffect* fireworks = nullptr;
    MainController* main = nullptr;
};

TEST_F(MainControllerTest, AsksForSixtyFramesASecondOnCreation)
{
    // No frame is run: the rate must already be set when the build returns.
    Build(LevelManagerBaseType::Templates);
    EXPECT_EQ(engine.Time().TargetFrameRate(), 60);
}

// The second "victory hidden" belongs to the level-loaded steps, which hide the victory window
// again before they show the game window. Analytics comes last, with the tap-to-play button
// already active.
TEST_F(MainControllerTest, TemplateLevelFlowRunsInOrder)
{
    Build(LevelManagerBaseType::Templates);
    RunFrames(1);
    // The screens were hidden first, then the level's first frame put the game window up.
    EXPECT_EQ(trace,
        (std::vector<std::string> { "game hidden", "victory hidden", "victory hidden", "game shown",
            "analytics 0 default easy (tap to play up)" }));
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->Object().Name(), "Level 1");
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
    EXPECT_TRUE(game->IsShown());
    EXPECT_TRUE(settingsButton->IsShown());
    EXPECT_TRUE(tapToPlay->Object().ActiveInHierarchy());
    EXPECT_FALSE(fireworks->IsPlaying());
    EXPECT_FALSE(fireworks->Object().ActiveSelf());
    // Further frames must add nothing to the five entries, so the level-loaded steps run once per
    // load.
    RunFrames(5);
    EXPECT_EQ(trace.size(), 5u);
}

TEST_F(MainControllerTest, FirstRunReportsTheOneCharacterLevelName)
{
    Build(LevelManagerBaseType::Templates);
    // With the fixture's sink gone, the event goes to the default sink, whose text can be read
    // from the log.
    MyAnalyticsManager::RemoveSink(sink);
    RunFrames(1);
    EXPECT_TRUE(log.Contains("Analytics LevelStart: level 0, type default, difficulty easy"));
}

// Index 7 with two templates is held to the last one, "Level 2", while analytics still reports the
// stored 7.
TEST_F(MainControllerTest, StoredIndexPastTheEndPlaysTheLastTemplate)
{
    Statistics::SetCurrentLevelIndex(7);
    Build(LevelManagerBaseType::Templates);
    RunFrames(1);
    EXPECT_EQ(CurrentLevel()->Object().Name(), "Level 2");
    EXPECT_EQ(trace.back(), "analytics 7 default easy (tap to play up)");
}

// The second click goes straight to the event, past touch input, because the button's object is
// inactive by then.
TEST_F(MainControllerTest, TapToPlayRemovesTheButtonAndStartsTheLevel)
{
    Build(LevelManagerBaseType::Templates);
    RunSeconds(0.5f); // the game window has faded in and takes taps
    TapOn(*tapToPlay);
    EXPECT_FALSE(tapToPlay->Object().ActiveSelf());
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    // A second click changes nothing visible.
    tapToPlay->OnClick.Raise();
    EXPECT_FALSE(tapToPlay->Object().ActiveSelf());
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    EXPECT_TRUE(game->IsShown());
}

// One frame is far short of the 0.2 second fade set in Build, so the window does not take taps
// yet.
TEST_F(MainControllerTest, TapBeforeTheFadeEndsIsNotTaken)
{
    Build(LevelManagerBaseType::Templates);
    RunFrames(1);
    TapOn(*tapToPlay);
    EXPECT_TRUE(tapToPlay->Object().ActiveSelf());
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
}

TEST_F(MainControllerTest, SceneLevelFlowShowsTheGameWindowWhenTheSceneHasLoaded)
{
    RegisterLevelScene(5, true);
    scenes.levels = { { "levels/One", "One", 5 } };
    Build(LevelManagerBaseType::Scenes);
    // A level scene arrives one frame later than a template: the first frame brings only the
    // opening hides, and the level-loaded steps follow on the second.
    RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string> { "game hidden", "victory hidden" }));
    RunFrames(1);
    EXPECT_EQ(trace,
        (std::vector<std::string> { "game hidden", "victory hidden", "victory hidden", "game shown",
            "analytics 0 default easy (tap to play up)" }));
    ASSERT_NE(CurrentLevel(), nullptr);
    // The level belongs to the scene that was loaded, not to the one that holds the shell.
    EXPECT_EQ(&CurrentLevel()->Object().OwnerScene(), engine.Scenes().SceneByBuildIndex(5));
}

TEST_F(MainControllerTest, LevelSceneWithoutLevelNeverShowsTheGameWindow)
{
    RegisterLevelScene(5, false);
    scenes.levels = { { "levels/Bare", "Bare", 5 } };
    Build(LevelManagerBaseType::Scenes);
    // Five frames are well past the two that a scene with a Level needs, so a late window would
    // show up here.
    RunFrames(5);
    EXPECT_FALSE(game->IsShown());
    EXPECT_EQ(trace, (std::vector<std::string> { "game hidden", "victory hidden" }));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Kiln::LogLevel::Error);
    EXPECT_TRUE(log.Contains("no Level component on the loaded scene"));
}

TEST_F(MainControllerTest, NextLevelWithNoAdvertisementSavesMoneyAndLoadsWithinTheCall)
{
    Build(LevelManagerBaseType::Templates);
    RunFrames(1);
    Level* first = CurrentLevel();
    // SetValue changes the balance in memory only. The missing key proves that the 250 found in
    // the store further down was written by NextLevel.
    Orv::Wardhopper::MoneyHandler::MoneyData().SetValue(250);
    ASSERT_FALSE(settings.HasKey("DataValue MoneyDataKey"));
    // The player had tapped to play: the new level must put the button back before it reports.
    tapToPlay->OnClick.Raise();
    ASSERT_FALSE(tapToPlay->Object().ActiveSelf());

    main->NextLevel();
    EXPECT_EQ(settings.GetInt("DataValue MoneyDataKey", -1), 250);
    ASSERT_NE(CurrentLevel(), first);
    EXPECT_EQ(CurrentLevel()->Object().Parent(), &holder->Object());

    // The level-loaded steps follow on the new level's first frame.
    trace.clear();
    // The first level's load switched the fireworks off, so they are turned on again to see the
    // second load do the same. The trace still says level 0 afterwards, which means NextLevel
    // itself did not move the stored index.
    fireworks->Object().SetActive(true);
    fireworks->Play();
    RunFrames(1);
    EXPECT_EQ(trace,
        (std::vector<std::string> { "victory hidden", "game shown", "analytics 0 default easy (tap to play up)" }));
    EXPECT_FALSE(fireworks->Object().ActiveSelf());
    EXPECT_TRUE(first->LevelStarted());
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
}

// Holds the advertisement on screen until the test closes it, and notes the stored balance
// at the moment it was asked to show.
class HeldAdvertisement final : public IInterstitialProvider {
public:
    explicit HeldAdvertisement(Kiln::ISettingsStore& store)
        : _store(&store)
    {
    }
    bool IsInterstitialReady() const override { return true; }
    void ShowInterstitial(std::string_view placeName, std::function<void()> closed) override
    {
        place = std::string(placeName);
        // Reads -1 if no balance has been stored yet, while the field's initial -2 means the
        // advertisement was never asked to show.
        balanceAtShow = _store->GetInt("DataValue MoneyDataKey", -1);
        // Only keeps the callback. Nothing that waits for the close goes on until the test calls
        // it.
        close = std::move(closed);
    }
    std::string place;
    int balanceAtShow = -2;
    std::function<void()> close;

private:
    Kiln::ISettingsStore* _store;
};

TEST_F(MainControllerTest, NextLevelWaitsForTheShownAdvertisementToClose)
{
    HeldAdvertisement advertisement(settings);
    MyAdsManager::SetProvider(&advertisement);
    Build(LevelManagerBaseType::Templates);
    RunFrames(1);
    Level* first = CurrentLevel();
    Orv::Wardhopper::MoneyHandler::MoneyData().SetValue(40);

    main->NextLevel();
    EXPECT_EQ(advertisement.place, "Next Level");
    // The balance is already in the store when the advertisement comes up, so it is kept even if
    // the close never arrives.
    EXPECT_EQ(advertisement.balanceAtShow, 40);
    EXPECT_EQ(CurrentLevel(), first);
    RunFrames(3);
    EXPECT_EQ(CurrentLevel(), first);

    // The load runs inside the close callback, so the new level is there without another frame.
    advertisement.close();
    EXPECT_NE(CurrentLevel(), first);
    // The manager holds a plain pointer to a local object, so it is cleared before that object
    // goes out of scope.
    MyAdsManager::SetProvider(nullptr);
}

} // namespace
} // namespace Harrowmint
