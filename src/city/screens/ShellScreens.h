#pragma once
// The shell's screens in the game scene: the in-game screen (tap to play, settings button, the
// settings panel with its vibration and sound switches and close button), the victory and losing
// screens, and the SceneUI that holds them. Laid out for a portrait phone (1080 x 1920 canvas units).
namespace Kiln {
class Scene;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class GameWindow;
class HideSettingsButton;
class LosingWindow;
class MyButton;
class SceneUI;
class SettingButton;
class SoundButton;
class VibroButton;
class VictoryWindow;
} // namespace Harrowmint

namespace Orv::Wardhopper {

struct ShellScreens {
    Harrowmint::SceneUI* sceneUI = nullptr;
    Harrowmint::GameWindow* gameWindow = nullptr;
    Harrowmint::VictoryWindow* victoryWindow = nullptr;
    Harrowmint::LosingWindow* losingWindow = nullptr;
    Harrowmint::MyButton* tapToPlayButton = nullptr;
    Harrowmint::SettingButton* settingsButton = nullptr;
    Harrowmint::HideSettingsButton* closeSettingsButton = nullptr;
    Harrowmint::VibroButton* vibrationButton = nullptr;
    Harrowmint::SoundButton* soundButton = nullptr;
    // The victory screen's headline, which names the level just finished.
    Kiln::TextLabel* completedLevelText = nullptr;
};

ShellScreens BuildShellScreens(Kiln::Scene& scene);

} // namespace Orv::Wardhopper
