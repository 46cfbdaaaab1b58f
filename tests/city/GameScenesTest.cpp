#include "city/GameScenes.h"

#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/HideSettingsButton.h"
#include "shell/Level.h"
#include "shell/LevelManagerBase.h"
#include "shell/LevelManagerController.h"
#include "shell/MyButton.h"
#include "shell/SettingButton.h"
#include "shell/VibrationHandler.h"
#include "shell/VibroButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {
namespace {

class GameScenesTest : public Kiln::Testing::EngineFixture {
protected:
    GameScenesTest()
    {
        Testing::UseShippedCity(context);
        // A player who has had the first-run tutorial: these tests are about the shell around it.
        settings.SetInt("IsTutorialComplete", 1);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    // Runs frames until the tap-to-play button is up and its window takes taps; false after ten
    // seconds of game time without that.
    bool RunUntilTapToPlayIsUp()
    {
        for (int frame = 0; frame < 600; ++frame) {
            RunFrames(1);
            game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
            if (game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()
                && game->WindowCanvasGroup()->Interactable())
                return true;
        }
        return false;
    }

    Kiln::Vector2 CentreOf(Kiln::Component& element) const
    {
        return element.Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
    }

    Harrowmint::Level* CurrentLevel() const
    {
        auto* controller = engine.Scenes().FindObjectOfType<Harrowmint::LevelManagerController>();
        return controller ? controller->Current()->CurrentLevel() : nullptr;
    }

    Kiln::Testing::TouchScript touch { engine };
    Harrowmint::GameWindow* game = nullptr;
};

TEST_F(GameScenesTest, BootsIntoTheGameSceneAndTheFirstTapStartsTheLevel)
{
    ASSERT_TRUE(RunUntilTapToPlayIsUp());
    EXPECT_EQ(engine.Scenes().SceneByBuildIndex(BootSceneBuildIndex), nullptr);
    ASSERT_NE(engine.Scenes().SceneByBuildIndex(GameSceneBuildIndex), nullptr);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
    EXPECT_TRUE(game->SettingsButton()->IsShown());
    EXPECT_TRUE(log.Contains("Analytics LevelStart: level 0, type default, difficulty easy"));

    // Anywhere on the screen away from the settings button is the tap-to-play button.
    touch.Tap({ 270.0f, 300.0f });
    EXPECT_FALSE(game->TapToPlayButton()->Object().ActiveInHierarchy());
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    RunFrames(1);
    EXPECT_EQ(haptics.Played(), std::vector<Kiln::HapticPreset> { Kiln::HapticPreset::LightImpact });

    // The game goes on with the screen up and no button in the way.
    RunFrames(30);
    EXPECT_TRUE(game->IsShown());
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
}

TEST_F(GameScenesTest, TheBootScenesServicesOutliveIt)
{
    ASSERT_TRUE(RunUntilTapToPlayIsUp());
    Kiln::Scene& persistent = engine.Scenes().PersistentScene();
    ASSERT_EQ(persistent.Roots().size(), 1u);
    EXPECT_EQ(persistent.Roots()[0]->Name(), "Services");
    // The first haptic request finds the handler the boot scene made instead of making another.
    VibrationHandler* handler = VibrationHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(&handler->Object().OwnerScene(), &persistent);
    EXPECT_EQ(persistent.ObjectCount(), 2u);
}

TEST_F(GameScenesTest, SettingsPanelOpensAndTheVibrationSwitchStoresItsState)
{
    ASSERT_TRUE(RunUntilTapToPlayIsUp());
    auto* settingsButton = dynamic_cast<Harrowmint::SettingButton*>(game->SettingsButton());
    ASSERT_NE(settingsButton, nullptr);
    auto* vibro = engine.Scenes().FindObjectOfType<Harrowmint::VibroButton>();
    ASSERT_NE(vibro, nullptr);
    Kiln::CanvasGroup* panel = vibro->Object().GetComponentInParent<Kiln::CanvasGroup>();
    ASSERT_NE(panel, nullptr);
    ASSERT_FLOAT_EQ(panel->Alpha(), 0.0f);

    // Closed, the panel lets taps through: the tap meant for the hidden switch reaches the
    // tap-to-play button beneath it instead.
    touch.Tap(CentreOf(*vibro));
    EXPECT_FALSE(settings.HasKey("Vibration"));
    EXPECT_FALSE(game->TapToPlayButton()->Object().ActiveSelf());

    touch.Tap(CentreOf(*settingsButton));
    RunSeconds(0.4f);
    EXPECT_TRUE(settingsButton->IsActivated());
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);

    touch.Tap(CentreOf(*vibro));
    EXPECT_EQ(settings.GetInt("Vibration", -1), 0);
    touch.Tap(CentreOf(*vibro));
    EXPECT_EQ(settings.GetInt("Vibration", -1), 1);

    auto* close = engine.Scenes().FindObjectOfType<Harrowmint::HideSettingsButton>();
    ASSERT_NE(close, nullptr);
    touch.Tap(CentreOf(*close));
    RunSeconds(0.4f);
    EXPECT_FALSE(settingsButton->IsActivated());
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(panel->BlocksRaycasts());
}

TEST_F(GameScenesTest, TheGearStaysAboveTheOpenPanelAndClosesItAgain)
{
    ASSERT_TRUE(RunUntilTapToPlayIsUp());
    auto* settingsButton = dynamic_cast<Harrowmint::SettingButton*>(game->SettingsButton());
    ASSERT_NE(settingsButton, nullptr);
    RunSeconds(0.6f); // the gear has popped in
    auto* vibro = engine.Scenes().FindObjectOfType<Harrowmint::VibroButton>();
    Kiln::CanvasGroup* panel = vibro->Object().GetComponentInParent<Kiln::CanvasGroup>();

    touch.Tap(CentreOf(*settingsButton));
    RunSeconds(0.4f);
    ASSERT_TRUE(settingsButton->IsActivated());
    ASSERT_TRUE(panel->BlocksRaycasts());

    // The open panel's shade covers the screen but not the gear: tapping it again closes the
    // panel, and the level has not started underneath.
    touch.Tap(CentreOf(*settingsButton));
    RunSeconds(0.4f);
    EXPECT_FALSE(settingsButton->IsActivated());
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(panel->BlocksRaycasts());
    EXPECT_TRUE(game->TapToPlayButton()->Object().ActiveSelf());
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
}

} // namespace
} // namespace Orv::Wardhopper
