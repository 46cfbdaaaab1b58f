// SoundButton, the sound switch (its flips are tested with the vibration switch's in
// SwitchButtonTest): every accepted button tap is heard while the switch is on; and in the shell's
// own settings panel the switch sits in a row under the vibration switch, where a real tap turns
// the game's sounds off.
#include "shell/SoundButton.h"

#include "ShellUiFixture.h"
#include "city/screens/ShellScreens.h"
#include "shell/SoundKind.h"
#include "shell/GameWindow.h"
#include "shell/HideSettingsButton.h"
#include "shell/SettingButton.h"
#include "shell/Settings.h"
#include "shell/SoundKind.h"
#include "shell/VibroButton.h"

#include <string>
#include <vector>

namespace {

using Harrowmint::ButtonPicture;
using Harrowmint::MyButton;

const ButtonPicture OnPicture { Kiln::UiShape::Circle, { 0.3f, 0.85f, 0.45f, 1.0f } };
const ButtonPicture OffPicture { Kiln::UiShape::Ring, { 0.6f, 0.6f, 0.6f, 1.0f } };
// Whole lists are compared with this one, so a doubled sound or a sound of another name fails as
// surely as silence.
const std::vector<std::string> OneTap { "ButtonTap" };

class SoundButton : public Harrowmint::Testing::ShellUiFixture {
protected:
    void Build()
    {
        scene->Build([this] {
            Kiln::GameObject& canvas = MakeCanvas("Canvas");
            sound = &MakeButton<Harrowmint::SoundButton>(canvas, "Sound", { 0.5f, 0.7f });
            plain = &MakeButton<MyButton>(canvas, "Plain", { 0.5f, 0.3f });
            Kiln::GameObject& icon = Make("Icon", &sound->Object());
            icon.AddComponent<Kiln::UiRect>();
            target = &icon.AddComponent<Kiln::Image>();
            target->SetRaycastTarget(false);
            sound->SetTargetImage(target);
            sound->SetPictures(OnPicture, OffPicture);
        });
        RunFrames(1);
    }

    // Clears the recording first, so the result holds only what this tap caused. TapOn already
    // runs the press and release frames; the extra frame leaves room for a sound that follows the
    // release.
    std::vector<std::string> TapAndCollect(Kiln::Component& button)
    {
        audio.Clear();
        TapOn(button);
        RunFrames(1);
        return audio.PlayedNames();
    }

    Harrowmint::SoundButton* sound = nullptr;
    MyButton* plain = nullptr;
    Kiln::Image* target = nullptr;
};

// What the switch does to every other button; the flips themselves are SwitchButton's suite.
TEST_F(SoundButton, EveryAcceptedButtonTapIsHeardWhileTheSwitchIsOn)
{
    Build();
    EXPECT_EQ(TapAndCollect(*plain), OneTap);
    EXPECT_EQ(TapAndCollect(*sound), OneTap);
    EXPECT_EQ(settings.GetInt("Sound", -1), 0);
    EXPECT_TRUE(TapAndCollect(*plain).empty()) << "silence while off";

    EXPECT_EQ(TapAndCollect(*sound), OneTap);
    EXPECT_EQ(settings.GetInt("Sound", -1), 1);
    EXPECT_EQ(TapAndCollect(*plain), OneTap);

    plain->SetInteractable(false);
    EXPECT_TRUE(TapAndCollect(*plain).empty()) << "a refused tap is not heard";
}

TEST_F(SoundButton, TheSettingsPanelsSoundSwitchSitsUnderTheVibrationSwitchAndSilencesTheGame)
{
    Orv::Wardhopper::ShellScreens screens;
    scene->Build([&] { screens = Orv::Wardhopper::BuildShellScreens(*scene); });
    RunFrames(1);
    ASSERT_NE(screens.soundButton, nullptr);
    const Kiln::ScreenRect vibration
        = screens.vibrationButton->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle();
    const Kiln::ScreenRect soundSwitch = screens.soundButton->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle();
    EXPECT_FLOAT_EQ(soundSwitch.Center().x, vibration.Center().x) << "in the same column";
    EXPECT_LT(soundSwitch.max.y, vibration.min.y) << "below it, not overlapping";

    // Shown as the level flow shows it, the gear popped in, the panel opened by a tap.
    screens.gameWindow->Enable(true, -1.0f, -1.0f);
    RunSeconds(0.6f);
    TapOn(*screens.settingsButton);
    RunSeconds(0.4f);
    ASSERT_TRUE(screens.settingsButton->IsActivated());
    EXPECT_EQ(TapAndCollect(*screens.soundButton), OneTap);
    EXPECT_EQ(settings.GetInt("Sound", -1), 0);
    EXPECT_EQ(settings.GetInt("Vibration", -1), -1) << "the vibration switch is left alone";
    EXPECT_TRUE(TapAndCollect(*screens.closeSettingsButton).empty());
}

} // namespace
