#include "city/screens/ShellScreens.h"

#include "city/screens/UiParts.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/GameWindow.h"
#include "shell/HideSettingsButton.h"
#include "shell/LosingWindow.h"
#include "shell/SceneUI.h"
#include "shell/SettingButton.h"
#include "shell/SoundButton.h"
#include "shell/VibroButton.h"
#include "shell/VictoryWindow.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/SafeArea.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <cmath>
#include <string>

namespace Orv::Wardhopper {
namespace {

using namespace UiParts;

Kiln::GameObject& WindowCanvas(Kiln::Scene& scene, const char* name, int sortOrder)
{
    Kiln::GameObject& object = scene.CreateObject(name);
    object.AddComponent<Kiln::Canvas>().SetSortOrder(sortOrder);
    return object;
}

// The screen less what a notch, rounded corners and system bars cover; see Kiln::SafeArea.
Kiln::GameObject& SafeArea(Kiln::GameObject& parent, const std::string& name)
{
    Kiln::GameObject& object = Stretched(parent, name);
    object.AddComponent<Kiln::SafeArea>();
    return object;
}

// A button's face: the raised part in the button's colour with its caption, a little above the
// darker base the button's own image draws, so the pill reads as something to press.
void Face(Kiln::GameObject& base, const std::string& name, const char* caption, Kiln::Color color, Kiln::Vector2 size,
    float captionSize)
{
    Kiln::GameObject& face = Element(base, name + " face", Middle, size, { 0.0f, 12.0f });
    Overlay(face, Kiln::UiShape::RoundedRect, color, size.y * 0.5f);
    Text(face, name + " caption", caption, captionSize, Palette::White, Middle, size);
}

// A rounded pill with a caption: the UiRect, Image and engine Button that every MyButton sits
// beside, then the game's button itself.
template <class T>
T& Pill(Kiln::GameObject& parent, const std::string& name, const char* caption, Kiln::Color color, Kiln::Vector2 anchor,
    Kiln::Vector2 size, Kiln::Vector2 offset = { 0.0f, 0.0f })
{
    Kiln::GameObject& object = Element(parent, name, anchor, size, offset);
    Shape(object, Kiln::UiShape::RoundedRect, Palette::Darker(color), size.y * 0.5f);
    object.AddComponent<Kiln::Button>();
    Face(object, name, caption, color, size, TypeScale::Button);
    return object.AddComponent<T>();
}

// Hidden until the level flow shows it: transparent and, for the side screens, with the canvas off.
Kiln::CanvasGroup& WindowGroup(Kiln::GameObject& window)
{
    auto& group = window.AddComponent<Kiln::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return group;
}

using Harrowmint::ButtonPicture;

// A settings row at `y` on the card: "<name> row" with its label and "<name> switch", the object
// a switch button goes on; `state` is the image that shows the switch's state.
Kiln::GameObject& SwitchRow(
    Kiln::GameObject& card, const std::string& name, const char* label, float y, Kiln::Image*& state)
{
    Kiln::GameObject& row = Element(card, name + " row", { 0.5f, 0.5f }, { 700.0f, 170.0f }, { 0.0f, y });
    Overlay(row, Kiln::UiShape::RoundedRect, Palette::Mist, 40.0f);
    Kiln::TextLabel& rowLabel = Text(row, name + " label", label, TypeScale::Body, Palette::Ink, { 0.0f, 0.5f },
        { 420.0f, 120.0f }, { 250.0f, 0.0f });
    rowLabel.SetAlignment(Kiln::TextAlignment::Left);

    Kiln::GameObject& switchObject
        = Element(row, name + " switch", { 1.0f, 0.5f }, { 140.0f, 140.0f }, { -100.0f, 0.0f });
    Shape(switchObject, Kiln::UiShape::RoundedRect, Palette::White, 36.0f);
    switchObject.AddComponent<Kiln::Button>();
    Kiln::GameObject& stateObject = Element(switchObject, name + " state", Middle, { 84.0f, 84.0f });
    state = &Overlay(stateObject, Kiln::UiShape::Circle, Palette::Green);
    return switchObject;
}

Kiln::CanvasGroup& BuildSettingsPanel(Kiln::GameObject& window, ShellScreens& out)
{
    Kiln::GameObject& panel = Stretched(window, "Settings panel");
    auto& group = panel.AddComponent<Kiln::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    // The shade catches taps so nothing under the open panel is pressed by mistake.
    Shape(panel, Kiln::UiShape::Rect, Palette::Shade);

    Kiln::GameObject& card = Element(panel, "Settings card", Middle, { 820.0f, 840.0f }, { 0.0f, 60.0f });
    Shape(card, Kiln::UiShape::RoundedRect, Palette::White, 56.0f);
    Text(card, "Settings title", "SETTINGS", TypeScale::Title, Palette::Ink, { 0.5f, 1.0f }, { 760.0f, 140.0f },
        { 0.0f, -100.0f });

    // The two switches, one row each: a label on the left, the switch on the right.
    const ButtonPicture on { Kiln::UiShape::Circle, Palette::Green };
    const ButtonPicture off { Kiln::UiShape::Ring, Palette::Off };
    Kiln::Image* vibrationState = nullptr;
    Kiln::GameObject& vibrationSwitch = SwitchRow(card, "Vibration", "VIBRATION", 130.0f, vibrationState);
    auto& vibro = vibrationSwitch.AddComponent<Harrowmint::VibroButton>();
    vibro.SetTargetImage(vibrationState);
    vibro.SetPictures(on, off);
    out.vibrationButton = &vibro;

    Kiln::Image* soundState = nullptr;
    Kiln::GameObject& soundSwitch = SwitchRow(card, "Sound", "SOUND", -70.0f, soundState);
    auto& sound = soundSwitch.AddComponent<Harrowmint::SoundButton>();
    sound.SetTargetImage(soundState);
    sound.SetPictures(on, off);
    out.soundButton = &sound;

    out.closeSettingsButton = &Pill<Harrowmint::HideSettingsButton>(
        card, "Close settings", "CLOSE", Palette::Orange, { 0.5f, 0.0f }, { 420.0f, 130.0f }, { 0.0f, 120.0f });
    return group;
}

void BuildGameWindow(Kiln::Scene& scene, ShellScreens& out)
{
    Kiln::GameObject& window = WindowCanvas(scene, "Game window", 10);
    WindowGroup(window);
    auto& game = window.AddComponent<Harrowmint::GameWindow>();
    game.SetFadeInDuration(0.35f);
    game.SetFadeOutDuration(0.25f);

    // The whole screen is the tap-to-play button; the pill and the words show where to look.
    Kiln::GameObject& tapObject = Stretched(window, "Tap to play");
    Shape(tapObject, Kiln::UiShape::Rect, Palette::Clear);
    tapObject.AddComponent<Kiln::Button>();
    // The words stay clear of a phone's bottom bar; the button itself is still the whole screen.
    Kiln::GameObject& tapSafe = SafeArea(tapObject, "Tap to play safe area");
    Kiln::GameObject& banner
        = Element(tapSafe, "Tap to play banner", { 0.5f, 0.0f }, { 700.0f, 170.0f }, { 0.0f, 430.0f });
    Overlay(banner, Kiln::UiShape::RoundedRect, Palette::Darker(Palette::Orange), 85.0f);
    Face(banner, "Tap to play", "TAP TO PLAY", Palette::Orange, { 700.0f, 170.0f }, TypeScale::Display);
    Kiln::GameObject& hint = Element(tapSafe, "Tap to play hint", { 0.5f, 0.0f }, { 940.0f, 96.0f }, { 0.0f, 290.0f });
    Overlay(hint, Kiln::UiShape::RoundedRect, Palette::Veil, 48.0f);
    Text(hint, "Tap to play hint text", "Pick up patients and drive them to the hospital", TypeScale::Small,
        Palette::White, Middle, { 940.0f, 96.0f });
    out.tapToPlayButton = &tapObject.AddComponent<Harrowmint::MyButton>();

    // The panel's shade shields everything drawn before it while the panel is open.
    Kiln::CanvasGroup& panel = BuildSettingsPanel(window, out);

    // After the panel, so the gear stays above its shade and a second tap on it closes the panel
    // again. Starts at scale 0: the window pops it in. In the safe area, so a notch or a rounded
    // corner does not cover it; in the top row beside the money, clear of the edge markers.
    Kiln::GameObject& safe = SafeArea(window, "Game window safe area");
    Kiln::GameObject& settingsObject = Element(
        safe, "Settings button", { 0.5f, 1.0f }, { 150.0f, 150.0f }, { TopRow::GearX, -TopRow::FromTop });
    settingsObject.Transform().SetLocalScale(Kiln::Vector3 { 0.0f });
    Shape(settingsObject, Kiln::UiShape::Circle, Palette::White);
    settingsObject.AddComponent<Kiln::Button>();
    Kiln::GameObject& gear = Element(settingsObject, "Settings icon", Middle, { 78.0f, 78.0f });
    Overlay(gear, Kiln::UiShape::Ring, Palette::Ink);
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float angle = static_cast<float>(tooth) * 0.785398f;
        Kiln::GameObject& t = Element(settingsObject, "Settings icon tooth " + std::to_string(tooth), Middle,
            { 22.0f, 22.0f }, { 44.0f * std::cos(angle), 44.0f * std::sin(angle) });
        Overlay(t, Kiln::UiShape::RoundedRect, Palette::Ink, 5.0f).SetRotation(angle);
    }
    out.settingsButton = &settingsObject.AddComponent<Harrowmint::SettingButton>();
    out.settingsButton->SetChildCanvas(&panel);
    out.settingsButton->SetSettingsButton(out.closeSettingsButton);

    game.SetButtons(out.tapToPlayButton, out.settingsButton);
    out.gameWindow = &game;
}

// A victory or losing screen: shade, a headline and a button that pops in.
template <class Window>
Window& BuildResultWindow(Kiln::Scene& scene, const char* name, const char* headline, const char* buttonCaption,
    Kiln::Color buttonColor, Harrowmint::MyButton*& button, Kiln::TextLabel*& headlineLabel)
{
    Kiln::GameObject& window = WindowCanvas(scene, name, 20);
    window.GetComponent<Kiln::Canvas>()->SetEnabled(false);
    WindowGroup(window);
    auto& screen = window.AddComponent<Window>();
    screen.SetShowDelay(0.4f);
    screen.SetFadeInDuration(0.35f);
    screen.SetFadeOutDuration(0.25f);
    Kiln::GameObject& shade = Stretched(window, std::string(name) + " shade");
    Shape(shade, Kiln::UiShape::Rect, Palette::Shade);
    headlineLabel = &Text(window, std::string(name) + " headline", headline, TypeScale::Headline, Palette::White,
        Middle, { 1000.0f, 200.0f }, { 0.0f, 260.0f });
    button = &Pill<Harrowmint::MyButton>(window, std::string(name) + " button", buttonCaption, buttonColor, Middle,
        { 520.0f, 150.0f }, { 0.0f, -120.0f });
    button->Transform().SetLocalScale(Kiln::Vector3 { 0.0f });
    return screen;
}

} // namespace

ShellScreens BuildShellScreens(Kiln::Scene& scene)
{
    ShellScreens out;
    BuildGameWindow(scene, out);

    Harrowmint::MyButton* continueButton = nullptr;
    Kiln::TextLabel* completedText = nullptr;
    auto& victory = BuildResultWindow<Harrowmint::VictoryWindow>(
        scene, "Victory window", "LEVEL COMPLETED", "CONTINUE", Palette::Green, continueButton, completedText);
    victory.SetContinueButton(continueButton);
    victory.SetCompletedLevelNumberText(completedText);
    out.victoryWindow = &victory;
    out.completedLevelText = completedText;

    Harrowmint::MyButton* restartButton = nullptr;
    Kiln::TextLabel* failedText = nullptr;
    auto& losing = BuildResultWindow<Harrowmint::LosingWindow>(
        scene, "Losing window", "LEVEL FAILED", "RETRY", Palette::Red, restartButton, failedText);
    losing.SetRestartButton(restartButton);
    out.losingWindow = &losing;

    out.sceneUI = &scene.CreateObject("Scene UI").AddComponent<Harrowmint::SceneUI>();
    out.sceneUI->SetWindows(out.gameWindow, out.victoryWindow, out.losingWindow);
    return out;
}

} // namespace Orv::Wardhopper
