#include "city/ShellScreens.h"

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

// The shell's palette.
constexpr Kiln::Color White { 1.0f, 1.0f, 1.0f, 1.0f };
constexpr Kiln::Color Ink { 0.17f, 0.20f, 0.29f, 1.0f };
constexpr Kiln::Color Orange { 1.0f, 0.56f, 0.16f, 1.0f };
constexpr Kiln::Color Green { 0.27f, 0.78f, 0.44f, 1.0f };
constexpr Kiln::Color Red { 0.92f, 0.30f, 0.30f, 1.0f };
constexpr Kiln::Color Mist { 0.90f, 0.92f, 0.95f, 1.0f };
constexpr Kiln::Color Shade { 0.05f, 0.07f, 0.12f, 0.55f };
constexpr Kiln::Color Clear { 1.0f, 1.0f, 1.0f, 0.0f };

struct Builder {
    Kiln::Scene& scene;

    Kiln::GameObject& Canvas(const char* name, int sortOrder)
    {
        Kiln::GameObject& object = scene.CreateObject(name);
        object.AddComponent<Kiln::Canvas>().SetSortOrder(sortOrder);
        return object;
    }

    // An element centred on `anchor` of its parent, `size` canvas units, moved by `offset`.
    Kiln::GameObject& Element(Kiln::GameObject& parent, const std::string& name, Kiln::Vector2 anchor,
        Kiln::Vector2 size, Kiln::Vector2 offset = { 0.0f, 0.0f })
    {
        Kiln::GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<Kiln::UiRect>();
        rect.SetAnchor(anchor);
        rect.SetSize(size);
        rect.SetAnchoredPosition(offset);
        return object;
    }

    Kiln::GameObject& FullScreen(Kiln::GameObject& parent, const std::string& name)
    {
        Kiln::GameObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<Kiln::UiRect>();
        rect.SetStretch();
        rect.SetSize({ 0.0f, 0.0f });
        return object;
    }

    // The screen less what a notch, rounded corners and system bars cover; see Kiln::SafeArea.
    Kiln::GameObject& SafeArea(Kiln::GameObject& parent, const std::string& name)
    {
        Kiln::GameObject& object = FullScreen(parent, name);
        object.AddComponent<Kiln::SafeArea>();
        return object;
    }

    Kiln::Image& Shape(Kiln::GameObject& object, Kiln::UiShape shape, Kiln::Color color, float cornerRadius = 0.0f)
    {
        auto& image = object.AddComponent<Kiln::Image>();
        image.SetShape(shape);
        image.SetColor(color);
        image.SetCornerRadius(cornerRadius);
        return image;
    }

    Kiln::TextLabel& Text(Kiln::GameObject& parent, const std::string& name, const char* text, float fontSize,
        Kiln::Color color, Kiln::Vector2 anchor = { 0.5f, 0.5f }, Kiln::Vector2 size = { 900.0f, 160.0f },
        Kiln::Vector2 offset = { 0.0f, 0.0f })
    {
        Kiln::GameObject& object = Element(parent, name, anchor, size, offset);
        auto& label = object.AddComponent<Kiln::TextLabel>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        label.SetColor(color);
        return label;
    }

    // A rounded pill with a caption: the UiRect, Image and engine Button that every MyButton sits
    // beside, then the game's button itself. The button's own image is the darker base; the face
    // sits a little above it, so the pill reads as something to press.
    template <class T>
    T& Pill(Kiln::GameObject& parent, const std::string& name, const char* caption, Kiln::Color color,
        Kiln::Vector2 anchor, Kiln::Vector2 size, Kiln::Vector2 offset = { 0.0f, 0.0f })
    {
        Kiln::GameObject& object = Element(parent, name, anchor, size, offset);
        Shape(object, Kiln::UiShape::RoundedRect, Darker(color), size.y * 0.5f);
        object.AddComponent<Kiln::Button>();
        Face(object, name, caption, color, size);
        return object.AddComponent<T>();
    }

    void Face(
        Kiln::GameObject& base, const std::string& name, const char* caption, Kiln::Color color, Kiln::Vector2 size)
    {
        Kiln::GameObject& face = Element(base, name + " face", { 0.5f, 0.5f }, size, { 0.0f, 12.0f });
        Shape(face, Kiln::UiShape::RoundedRect, color, size.y * 0.5f).SetRaycastTarget(false);
        Text(face, name + " caption", caption, size.y * 0.42f, White, { 0.5f, 0.5f }, size);
    }

    static Kiln::Color Darker(Kiln::Color c) { return { c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a }; }
};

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
    Builder& b, Kiln::GameObject& card, const std::string& name, const char* label, float y, Kiln::Image*& state)
{
    Kiln::GameObject& row = b.Element(card, name + " row", { 0.5f, 0.5f }, { 700.0f, 170.0f }, { 0.0f, y });
    b.Shape(row, Kiln::UiShape::RoundedRect, Mist, 40.0f).SetRaycastTarget(false);
    Kiln::TextLabel& rowLabel
        = b.Text(row, name + " label", label, 56.0f, Ink, { 0.0f, 0.5f }, { 420.0f, 120.0f }, { 250.0f, 0.0f });
    rowLabel.SetAlignment(Kiln::TextAlignment::Left);

    Kiln::GameObject& switchObject
        = b.Element(row, name + " switch", { 1.0f, 0.5f }, { 140.0f, 140.0f }, { -100.0f, 0.0f });
    b.Shape(switchObject, Kiln::UiShape::RoundedRect, White, 36.0f);
    switchObject.AddComponent<Kiln::Button>();
    Kiln::GameObject& stateObject = b.Element(switchObject, name + " state", { 0.5f, 0.5f }, { 84.0f, 84.0f });
    state = &b.Shape(stateObject, Kiln::UiShape::Circle, Green);
    state->SetRaycastTarget(false);
    return switchObject;
}

Kiln::CanvasGroup& BuildSettingsPanel(Builder& b, Kiln::GameObject& window, ShellScreens& out)
{
    Kiln::GameObject& panel = b.FullScreen(window, "Settings panel");
    auto& group = panel.AddComponent<Kiln::CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    // The shade catches taps so nothing under the open panel is pressed by mistake.
    b.Shape(panel, Kiln::UiShape::Rect, Shade);

    Kiln::GameObject& card = b.Element(panel, "Settings card", { 0.5f, 0.5f }, { 820.0f, 840.0f }, { 0.0f, 60.0f });
    b.Shape(card, Kiln::UiShape::RoundedRect, White, 56.0f);
    b.Text(card, "Settings title", "SETTINGS", 78.0f, Ink, { 0.5f, 1.0f }, { 760.0f, 140.0f }, { 0.0f, -100.0f });

    // The two switches, one row each: a label on the left, the switch on the right.
    const ButtonPicture on { Kiln::UiShape::Circle, Green };
    const ButtonPicture off { Kiln::UiShape::Ring, { 0.62f, 0.64f, 0.68f, 1.0f } };
    Kiln::Image* vibrationState = nullptr;
    Kiln::GameObject& vibrationSwitch = SwitchRow(b, card, "Vibration", "VIBRATION", 130.0f, vibrationState);
    auto& vibro = vibrationSwitch.AddComponent<Harrowmint::VibroButton>();
    vibro.SetTargetImage(vibrationState);
    vibro.SetPictures(on, off);
    out.vibrationButton = &vibro;

    Kiln::Image* soundState = nullptr;
    Kiln::GameObject& soundSwitch = SwitchRow(b, card, "Sound", "SOUND", -70.0f, soundState);
    auto& sound = soundSwitch.AddComponent<Harrowmint::SoundButton>();
    sound.SetTargetImage(soundState);
    sound.SetPictures(on, off);
    out.soundButton = &sound;

    out.closeSettingsButton = &b.Pill<Harrowmint::HideSettingsButton>(
        card, "Close settings", "CLOSE", Orange, { 0.5f, 0.0f }, { 420.0f, 130.0f }, { 0.0f, 120.0f });
    return group;
}

void BuildGameWindow(Builder& b, ShellScreens& out)
{
    Kiln::GameObject& window = b.Canvas("Game window", 10);
    WindowGroup(window);
    auto& game = window.AddComponent<Harrowmint::GameWindow>();
    game.SetFadeInDuration(0.35f);
    game.SetFadeOutDuration(0.25f);

    // The whole screen is the tap-to-play button; the pill and the words show where to look.
    Kiln::GameObject& tapObject = b.FullScreen(window, "Tap to play");
    b.Shape(tapObject, Kiln::UiShape::Rect, Clear);
    tapObject.AddComponent<Kiln::Button>();
    // The words stay clear of a phone's bottom bar; the button itself is still the whole screen.
    Kiln::GameObject& tapSafe = b.SafeArea(tapObject, "Tap to play safe area");
    Kiln::GameObject& banner
        = b.Element(tapSafe, "Tap to play banner", { 0.5f, 0.0f }, { 700.0f, 170.0f }, { 0.0f, 430.0f });
    b.Shape(banner, Kiln::UiShape::RoundedRect, Builder::Darker(Orange), 85.0f).SetRaycastTarget(false);
    b.Face(banner, "Tap to play", "TAP TO PLAY", Orange, { 700.0f, 170.0f });
    Kiln::GameObject& hint
        = b.Element(tapSafe, "Tap to play hint", { 0.5f, 0.0f }, { 940.0f, 96.0f }, { 0.0f, 290.0f });
    b.Shape(hint, Kiln::UiShape::RoundedRect, { 0.05f, 0.07f, 0.12f, 0.45f }, 48.0f).SetRaycastTarget(false);
    b.Text(hint, "Tap to play hint text", "Pick up patients and drive them to the hospital", 38.0f, White,
        { 0.5f, 0.5f }, { 940.0f, 96.0f });
    out.tapToPlayButton = &tapObject.AddComponent<Harrowmint::MyButton>();

    // The panel's shade shields everything drawn before it while the panel is open.
    Kiln::CanvasGroup& panel = BuildSettingsPanel(b, window, out);

    // After the panel, so the gear stays above its shade and a second tap on it closes the panel
    // again. Starts at scale 0: the window pops it in. In the safe area, so a notch or a rounded
    // corner does not cover it.
    Kiln::GameObject& safe = b.SafeArea(window, "Game window safe area");
    Kiln::GameObject& settingsObject
        = b.Element(safe, "Settings button", { 1.0f, 1.0f }, { 150.0f, 150.0f }, { -110.0f, -130.0f });
    settingsObject.Transform().SetLocalScale(Kiln::Vector3 { 0.0f });
    b.Shape(settingsObject, Kiln::UiShape::Circle, White);
    settingsObject.AddComponent<Kiln::Button>();
    Kiln::GameObject& gear = b.Element(settingsObject, "Settings icon", { 0.5f, 0.5f }, { 78.0f, 78.0f });
    b.Shape(gear, Kiln::UiShape::Ring, Ink).SetRaycastTarget(false);
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float angle = static_cast<float>(tooth) * 0.785398f;
        Kiln::GameObject& t = b.Element(settingsObject, "Settings icon tooth " + std::to_string(tooth), { 0.5f, 0.5f },
            { 22.0f, 22.0f }, { 44.0f * std::cos(angle), 44.0f * std::sin(angle) });
        Kiln::Image& toothImage = b.Shape(t, Kiln::UiShape::RoundedRect, Ink, 5.0f);
        toothImage.SetRotation(angle);
        toothImage.SetRaycastTarget(false);
    }
    out.settingsButton = &settingsObject.AddComponent<Harrowmint::SettingButton>();
    out.settingsButton->SetChildCanvas(&panel);
    out.settingsButton->SetSettingsButton(out.closeSettingsButton);

    game.SetButtons(out.tapToPlayButton, out.settingsButton);
    out.gameWindow = &game;
}

// A victory or losing screen: shade, a headline and a button that pops in.
template <class Window>
Window& BuildResultWindow(Builder& b, const char* name, const char* headline, const char* buttonCaption,
    Kiln::Color buttonColor, Harrowmint::MyButton*& button, Kiln::TextLabel*& headlineLabel)
{
    Kiln::GameObject& window = b.Canvas(name, 20);
    window.GetComponent<Kiln::Canvas>()->SetEnabled(false);
    WindowGroup(window);
    auto& screen = window.AddComponent<Window>();
    screen.SetShowDelay(0.4f);
    screen.SetFadeInDuration(0.35f);
    screen.SetFadeOutDuration(0.25f);
    Kiln::GameObject& shade = b.FullScreen(window, std::string(name) + " shade");
    b.Shape(shade, Kiln::UiShape::Rect, Shade);
    headlineLabel = &b.Text(window, std::string(name) + " headline", headline, 96.0f, White, { 0.5f, 0.5f },
        { 1000.0f, 200.0f }, { 0.0f, 260.0f });
    button = &b.Pill<Harrowmint::MyButton>(window, std::string(name) + " button", buttonCaption, buttonColor,
        { 0.5f, 0.5f }, { 520.0f, 150.0f }, { 0.0f, -120.0f });
    button->Transform().SetLocalScale(Kiln::Vector3 { 0.0f });
    return screen;
}

} // namespace

ShellScreens BuildShellScreens(Kiln::Scene& scene)
{
    Builder b { scene };
    ShellScreens out;
    BuildGameWindow(b, out);

    Harrowmint::MyButton* continueButton = nullptr;
    Kiln::TextLabel* completedText = nullptr;
    auto& victory = BuildResultWindow<Harrowmint::VictoryWindow>(
        b, "Victory window", "LEVEL COMPLETED", "CONTINUE", Green, continueButton, completedText);
    victory.SetContinueButton(continueButton);
    victory.SetCompletedLevelNumberText(completedText);
    out.victoryWindow = &victory;
    out.completedLevelText = completedText;

    Harrowmint::MyButton* restartButton = nullptr;
    Kiln::TextLabel* failedText = nullptr;
    auto& losing = BuildResultWindow<Harrowmint::LosingWindow>(
        b, "Losing window", "LEVEL FAILED", "RETRY", Red, restartButton, failedText);
    losing.SetRestartButton(restartButton);
    out.losingWindow = &losing;

    out.sceneUI = &scene.CreateObject("Scene UI").AddComponent<Harrowmint::SceneUI>();
    out.sceneUI->SetWindows(out.gameWindow, out.victoryWindow, out.losingWindow);
    return out;
}

} // namespace Orv::Wardhopper
