#include "ShellUiFixture.h"
#include "shell/GameWindow.h"
#include "shell/LosingWindow.h"
#include "shell/MyButton.h"
#include "shell/SceneUI.h"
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
            Kiln::GameObject& gameObject = MakeCanvas("Game window");
            gameObject.AddComponent<Kiln::CanvasGroup>();
            game = &gameObject.AddComponent<GameWindow>();
            tapToPlay = &MakeButton<MyButton>(gameObject, "Tap to play");
            settingsButton = &MakeButton<MyButton>(gameObject, "Settings", { 0.9f, 0.9f });
            game->SetButtons(tapToPlay, settingsButton);

            Kiln::GameObject& victoryObject = MakeCanvas("Victory window");
            victoryObject.AddComponent<Kiln::CanvasGroup>();
            victory = &victoryObject.AddComponent<VictoryWindow>();
            continueButton = &MakeButton<MyButton>(victoryObject, "Continue");
            Kiln::GameObject& textObject = Make("Completed", &victoryObject);
            textObject.AddComponent<Kiln::UiRect>();
            completedText = &textObject.AddComponent<Kiln::TextLabel>();
            completedText->SetText("unchanged");
            victory->SetContinueButton(continueButton);
            victory->SetCompletedLevelNumberText(completedText);

            Kiln::GameObject& losingObject = MakeCanvas("Losing window");
            losingObject.AddComponent<Kiln::CanvasGroup>();
            losing = &losingObject.AddComponent<LosingWindow>();
            restartButton = &MakeButton<MyButton>(losingObject, "Restart");
            losing->SetRestartButton(restartButton);

            ui = &Make("Scene UI").AddComponent<SceneUI>();
            ui->SetWindows(game, victory, losing);
        });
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
    for (CanvasBasedWindow* w : std::vector<CanvasBasedWindow*> { game, victory, losing }) {
        EXPECT_FALSE(w->IsShown());
        EXPECT_FALSE(w->WindowCanvas()->Enabled()) << w->Object().Name();
    }
    EXPECT_FALSE(settingsButton->IsShown());
}

TEST_F(ScreensTest, EachScreenPopsItsOwnButton)
{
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
    EXPECT_FLOAT_EQ(tapToPlay->Transform().LocalScale().x, 1.0f);
}

TEST_F(ScreensTest, VictoryTextShowsTheLevelJustFinished)
{
    struct Case {
        int storedLevel; // < 0: nothing stored
        const char* text;
    };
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
    EXPECT_TRUE(losing->Object().ActiveInHierarchy());
}

} // namespace
} // namespace Harrowmint
