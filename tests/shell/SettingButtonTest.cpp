/*
 * Checks the settings button: a tap opens or closes its panel with a fade, and a long hold writes
 * a debug line. The fixture builds a closed panel that holds a close button and links both to the
 * settings button. The tests then send touches and let time pass, because the panel's input flags
 * change only when a fade ends and the hold is counted while frames run.
 */
#include "shell/SettingButton.h"

#include "ShellUiFixture.h"
#include "shell/HideSettingsButton.h"

namespace Harrowmint {
namespace {

class SettingButtonTest : public Testing::ShellUiFixture {
protected:
    SettingButtonTest()
    {
        scene->Build([this] {
            Kiln::GameObject& canvas = MakeCanvas("Canvas");
            Kiln::GameObject& panelObject = Make("Panel", &canvas);
            panel = &panelObject.AddComponent<Kiln::CanvasGroup>();
            // The panel starts closed: invisible, and neither taking input nor blocking it for
            // what lies behind.
            panel->SetAlpha(0.0f);
            panel->SetInteractable(false);
            panel->SetBlocksRaycasts(false);
            close = &MakeButton<HideSettingsButton>(panelObject, "Close", { 0.5f, 0.2f });
            settings = &MakeButton<SettingButton>(canvas, "Settings", { 0.85f, 0.9f });
            settings->SetChildCanvas(panel);
            settings->SetSettingsButton(close);
        });
        settings->OnClick.Subscribe([this] { ++clicks; });
    }

    // Both flags have to be on, so a panel with one switched and the other forgotten counts as
    // closed.
    bool PanelTakesInput() const { return panel->Interactable() && panel->BlocksRaycasts(); }

    Kiln::CanvasGroup* panel = nullptr;
    HideSettingsButton* close = nullptr;
    SettingButton* settings = nullptr;
    int clicks = 0;
};

// After 0.2 seconds the fade is still running, and after 0.35 it is done and input is on. Closing
// works the other way round: the panel keeps its input until the fade-out has ended.
TEST_F(SettingButtonTest, TapOpensThePanelAndTakesInputOnlyOnceFadedIn)
{
    TapOn(*settings);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(settings->IsActivated());
    RunSeconds(0.2f);
    EXPECT_GT(panel->Alpha(), 0.5f); // out-expo: most of the way early
    EXPECT_LT(panel->Alpha(), 1.0f);
    EXPECT_FALSE(PanelTakesInput());
    RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
    EXPECT_TRUE(PanelTakesInput());

    TapOn(*settings);
    EXPECT_FALSE(settings->IsActivated());
    EXPECT_TRUE(PanelTakesInput());
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(PanelTakesInput());
}

TEST_F(SettingButtonTest, CloseButtonClosesThePanel)
{
    TapOn(*settings);
    RunSeconds(0.35f);
    // The close button sits inside the panel, so the panel has to take input before the tap can
    // reach it.
    ASSERT_TRUE(PanelTakesInput());
    TapOn(*close);
    EXPECT_FALSE(settings->IsActivated());
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(PanelTakesInput());
    // The settings button's own click was not raised by the close.
    EXPECT_EQ(clicks, 1);
}

// Switching the button off stops the click event and the haptic, but the panel still opens.
TEST_F(SettingButtonTest, NotInteractableStillTogglesButRaisesNothing)
{
    settings->SetInteractable(false);
    TapOn(*settings);
    RunSeconds(0.35f);
    EXPECT_TRUE(settings->IsActivated());
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(haptics.Played().empty());
}

// The second tap comes 0.1 seconds in, with the opening fade still running. That fade must not
// finish later and give the panel its input back.
TEST_F(SettingButtonTest, QuickSecondTapTurnsTheFadeRound)
{
    TapOn(*settings);
    RunSeconds(0.1f);
    TapOn(*settings);
    RunSeconds(0.5f);
    EXPECT_FALSE(settings->IsActivated());
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(PanelTakesInput());
}

TEST_F(SettingButtonTest, HoldingFiveSecondsWritesTheDebugLineOnceAndRestartsTheCount)
{
    const Kiln::Vector2 at = settings->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
    touch.Press(at);
    // Stops just short of five seconds. The next 0.2 take the hold to 5.1, past the limit.
    RunSeconds(4.9f);
    EXPECT_FALSE(log.Contains("ShowMediationDebugger"));
    RunSeconds(0.2f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "ShowMediationDebugger");
    EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Info);
    EXPECT_FLOAT_EQ(settings->HoldTime(), 0.0f);
    // Still held, but the count has stopped until the next press.
    RunSeconds(6.0f);
    EXPECT_EQ(log.Lines().size(), 1u);
    touch.Release(at);
}

// Four holds of one second leave the count near 4, and a fifth of 1.1 takes it past 5. The frames
// between holds, with the finger up, add nothing.
TEST_F(SettingButtonTest, ShortHoldsAddUpBecauseReleasesKeepTheCount)
{
    const Kiln::Vector2 at = settings->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
    for (int hold = 0; hold < 4; ++hold) {
        touch.Press(at);
        RunSeconds(1.0f);
        touch.Release(at);
        RunFrames(5);
    }
    EXPECT_FALSE(log.Contains("ShowMediationDebugger"));
    EXPECT_GT(settings->HoldTime(), 3.9f);
    touch.Press(at);
    RunSeconds(1.1f);
    touch.Release(at);
    EXPECT_TRUE(log.Contains("ShowMediationDebugger"));
}

TEST_F(SettingButtonTest, SlidingOffTheButtonStopsTheCount)
{
    const Kiln::Vector2 at = settings->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
    touch.Press(at);
    RunSeconds(2.0f);
    touch.Move({ 10.0f, 10.0f });
    touch.Frames(1);
    // Read a frame after the slide, once the button has noticed that the finger left. Had the
    // count gone on, 2 seconds plus the 5 that follow would have written the debug line.
    const float held = settings->HoldTime();
    RunSeconds(5.0f);
    EXPECT_FLOAT_EQ(settings->HoldTime(), held);
    touch.Release({ 10.0f, 10.0f });
    EXPECT_FALSE(log.Contains("ShowMediationDebugger"));
}

} // namespace
} // namespace Harrowmint
