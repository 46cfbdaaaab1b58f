/*
 * Builds the shell's screens as the city does and checks how the windows, their buttons and the
 * scene's UI object act together. The fixture keeps pointers to the built parts and logs window
 * events by object name, so tests can check their order. Frames matter here: the initial hiding
 * happens on the first frame, and fades and pops need more time to finish.
 */
#include "ShellUiFixture.h"
#include "city/screens/ShellScreens.h"
#include "shell/GameWindow.h"
#include "shell/LosingWindow.h"
#include "shell/MyButton.h"
#include "shell/SceneUI.h"
#include "shell/SettingButton.h"
#include "shell/Statistics.h"
#include "shell/VictoryWindow.h"
#include "ui/TextLabel.h"

#include <string>
#include <vector>

namespace Harrowmint {
namespace {

class ScreensTest : public Testing::ShellUiFixture {
protected:
    ScreensTest()
    {
        scene->Build([this] {
            const Orv::Wardhopper::ShellScreens screens = Orv::Wardhopper::BuildShellScreens(*scene);
            game = screens.gameWindow;
            tapToPlay = screens.tapToPlayButton;
            settingsButton = screens.settingsButton;
            victory = screens.victoryWindow;
            continueButton = victory->ContinueButton();
            completedText = screens.completedLevelText;
            // A marker no level text can match, so a test can tell whether the victory window
            // wrote to the label.
            completedText->SetText("unchanged");
            losing = screens.losingWindow;
            restartButton = losing->RestartButton();
            ui = screens.sceneUI;
        });
        // Subscribing after the build means events raised while building are not logged. The flag
        // is ignored, so shows and hides are logged alike. The vector names the base type because
        // a bare list of three different pointer types would not deduce.
        for (CanvasBasedWindow* w : std::vector<CanvasBasedWindow*> { game, victory, losing })
            w->OnEnabled.Subscribe([this, w](bool) { order.push_back(w->Object().Name()); });
    }

    GameWindow* game = nullptr;
    VictoryWindow* victory = nullptr;
    LosingWindow* losing = nullptr;
    SceneUI* ui = nullptr;
    MyButton* tapToPlay = nullptr;
    MyButton* settingsButton = nullptr;
    MyButton* continueButton = nullptr;
    MyButton* restartButton = nullptr;
    Kiln::TextLabel* completedText = nullptr;
    std::vector<std::string> order;
};

TEST_F(ScreensTest, SceneUIHidesAllThreeOnItsFirstFrameInOrder)
{
    EXPECT_TRUE(order.empty());
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string> { "Game window", "Victory window", "Losing window" }));
    // The shown flag drops at once, while the canvas stays on until the fade ends, hence the
    // separate check further down.
    for (CanvasBasedWindow* w : std::vector<CanvasBasedWindow*> { game, victory, losing })
        EXPECT_FALSE(w->IsShown());
    EXPECT_FALSE(settingsButton->IsShown());
    // Each canvas goes off once its window's fade-out has run.
    RunSeconds(0.3f);
    for (CanvasBasedWindow* w : std::vector<CanvasBasedWindow*> { game, victory, losing })
        EXPECT_FALSE(w->WindowCanvas()->Enabled()) << w->Object().Name();
}

TEST_F(ScreensTest, EachScreenPopsItsOwnButton)
{
    // Lets the first frame's hiding and its fades run out, so they cannot undo the windows enabled
    // next.
    RunSeconds(0.6f);
    game->Enable(true, -1.0f, -1.0f);
    victory->Enable(true, -1.0f, -1.0f);
    losing->Enable(true, -1.0f, -1.0f);
    EXPECT_TRUE(settingsButton->IsShown());
    EXPECT_TRUE(continueButton->IsShown());
    EXPECT_TRUE(restartButton->IsShown());
    // The tap-to-play button belongs to the level flow: never popped by the window.
    EXPECT_FALSE(tapToPlay->IsShown());
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(settingsButton->Transform().LocalScale().x, 1.0f);
    // Full size here does not mean popped: this button was never shrunk, so its shown flag is what
    // tells the two apart.
    EXPECT_FLOAT_EQ(tapToPlay->Transform().LocalScale().x, 1.0f);
}

TEST_F(ScreensTest, VictoryTextShowsTheLevelJustFinished)
{
    struct Case {
        int storedLevel; // < 0: nothing stored
        const char* text;
    };
    // The label shows the stored level less one, and not below 0: 7 gives 6, 1 gives 0. The case
    // with nothing stored must come first, because the later ones leave a level behind.
    for (const Case& c :
        { Case { -1, "LEVEL 0 COMPLETED" }, Case { 1, "LEVEL 0 COMPLETED" }, Case { 7, "LEVEL 6 COMPLETED" } }) {
        if (c.storedLevel >= 0)
            Statistics::SetPlayerLevel(c.storedLevel);
        victory->Enable(true, 0.0f, 0.0f);
        EXPECT_EQ(completedText->Text(), c.text) << c.storedLevel;
    }
}

TEST_F(ScreensTest, DisabledVictoryWindowLeavesItsTextAlone)
{
    // Disables the component, not its object; the direct call that follows must still leave the
    // label alone.
    victory->SetEnabled(false);
    victory->Enable(true, 0.0f, 0.0f);
    EXPECT_EQ(completedText->Text(), "unchanged");
}

TEST_F(ScreensTest, SetActiveAllWindowSwitchesTheWindowObjects)
{
    ui->SetActiveAllWindow(false);
    EXPECT_FALSE(game->Object().ActiveSelf());
    EXPECT_FALSE(victory->Object().ActiveSelf());
    EXPECT_FALSE(losing->Object().ActiveSelf());
    ui->SetActiveAllWindow(true);
    // Looks at the whole hierarchy, so the window's parents must be active too, not just its own
    // switch.
    EXPECT_TRUE(losing->Object().ActiveInHierarchy());
}

} // namespace
} // namespace Harrowmint
