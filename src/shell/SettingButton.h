#pragma once
// SettingButton: opens and closes the settings panel with a 0.3 s out-expo fade, whether or not
// it is interactable (only OnClick and the tap are held back). The panel's close button closes it,
// and so do Escape and the phone's Back key (Kiln::Key::Back) while it is open.
//
// Holding the button down for five seconds in all writes "ShowMediationDebugger" to the log.
// Releasing pauses the count without clearing it, so several shorter holds add up.
#include "shell/MyButton.h"

namespace Kiln {
class CanvasGroup;
}

namespace Harrowmint {

class HideSettingsButton;

class SettingButton : public MyButton {
public:
    static constexpr float PanelFadeDuration = 0.3f; // seconds
    static constexpr float HoldDuration = 5.0f; // seconds of holding for the debug line

    // The button's own creation steps, then the close button's OnClick and the pointer
    // notifications of the engine button.
    void Awake() override;
    // Closes the open panel on a Back press; adds the frame's time to the hold count while the
    // pointer is down.
    void Update() override;

    // Whether the panel is open or opening.
    bool IsActivated() const { return _isActivated; }
    float HoldTime() const { return _holdTime; }

    // Scene data.
    void SetChildCanvas(Kiln::CanvasGroup* panel) { _childCanvas = panel; }
    void SetSettingsButton(HideSettingsButton* closeButton) { _settingsButton = closeButton; }

protected:
    void ClickButton() override;

private:
    void CloseSettings();
    void FadePanel(bool open);
    void SetEnableClick(bool enabled);
    void PointerDown() { _isPressed = true; }
    void PointerReleased() { _isPressed = false; }

    Kiln::CanvasGroup* _childCanvas = nullptr;
    HideSettingsButton* _settingsButton = nullptr;
    bool _isActivated = false;
    float _holdTime = 0.0f;
    bool _isPressed = false;
    Kiln::TweenHandle _panelTween;
};

} // namespace Harrowmint
