#include "shell/SettingButton.h"

#include "core/Engine.h"
#include "input/Input.h"
#include "log/Log.h"
#include "shell/HideSettingsButton.h"
#include "time/Time.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/UiTweens.h"

namespace Harrowmint {

void SettingButton::Awake()
{
    MyButton::Awake();
    if (_settingsButton)
        _settingsButton->OnClick.Subscribe(this, &SettingButton::CloseSettings);
    if (_button) {
        _button->OnPointerDown.Subscribe(this, &SettingButton::PointerDown);
        _button->OnPointerUp.Subscribe(this, &SettingButton::PointerReleased);
        _button->OnPointerExit.Subscribe(this, &SettingButton::PointerReleased);
    }
}

void SettingButton::Update()
{
    // Escape or the phone's Back key closes the open panel; with it closed they do nothing here.
    if (_isActivated && Engine().Input().WasKeyPressed(Kiln::Key::Back))
        CloseSettings();
    if (!_isPressed)
        return;
    _holdTime += Engine().Time().DeltaTime();
    if (_holdTime >= HoldDuration) {
        Kiln::Log::Info("ShowMediationDebugger");
        _isPressed = false;
        _holdTime = 0.0f;
    }
}

void SettingButton::ClickButton()
{
    MyButton::ClickButton();
    const bool wasOpen = _isActivated;
    _isActivated = !_isActivated;
    FadePanel(!wasOpen);
}

void SettingButton::CloseSettings()
{
    _isActivated = false;
    FadePanel(false);
}

void SettingButton::FadePanel(bool open)
{
    if (!_childCanvas)
        return;
    // A quick second tap turns the panel round from where it is; two fades fighting over the
    // alpha would leave it wherever the slower one ended.
    if (_panelTween.IsPlaying())
        _panelTween.Kill(false);
    _panelTween = Kiln::Tweens::Fade(*_childCanvas, open ? 1.0f : 0.0f, PanelFadeDuration)
                      .SetEase(Kiln::Ease::OutExpo)
                      .OnComplete([this, open] { SetEnableClick(open); });
}

void SettingButton::SetEnableClick(bool enabled)
{
    _childCanvas->SetInteractable(enabled);
    _childCanvas->SetBlocksRaycasts(enabled);
}

} // namespace Harrowmint
