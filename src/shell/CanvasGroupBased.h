#pragma once
// CanvasGroupBased: the fading-window rules of CanvasBasedWindow for a panel that has only a
// canvas group (no canvas to switch). The group is scene data and is never looked up.
//
// Subclasses hook in through OnEnableEnd (input switched at last) and, like any component,
// Start and Update.
#include "event/Event.h"
#include "scene/Component.h"
#include "shell/WindowFader.h"

namespace Kiln {
class CanvasGroup;
}

namespace Harrowmint {

class CanvasGroupBased : public Kiln::Component {
public:
    CanvasGroupBased();

    // Raised each time a show or hide is applied (after any delay), with the component's own
    // enabled switch.
    Kiln::Event<bool> OnEnableAll;
    // Raised when the input switches are set, with their new value.
    Kiln::Event<bool> OnEnableInteractable;

    // As CanvasBasedWindow::Enable, without the canvas.
    virtual void Enable(bool value, float delay, float duration);
    // Enable(value, -1, -1): a one-argument entry that UI events can be bound to.
    void Enable0(bool value) { Enable(value, -1.0f, -1.0f); }
    // Sets both input switches after `duration` seconds, or at once when it is 0; then raises
    // OnEnableInteractable and calls OnEnableEnd.
    void EnableInteractable(bool enabled, float duration);

    bool IsShown() const { return _fader.IsShown(); }

    // Prepares the waits of the default lengths.
    void Awake() override;

    // Scene data.
    void SetCanvasGroup(Kiln::CanvasGroup* group) { _canvasGroup = group; }
    void SetShowDelay(float seconds) { _showDelay = seconds; }
    void SetFadeInDuration(float seconds) { _fadeInDuration = seconds; }
    void SetFadeOutDuration(float seconds) { _fadeOutDuration = seconds; }
    Kiln::CanvasGroup* PanelCanvasGroup() const { return _canvasGroup; }
    bool HasPendingRoutine() const;

protected:
    // The input switches were just set; nothing in the base.
    virtual void OnEnableEnd(bool value) { }
    // Raises OnEnableAll(value) and nothing else.
    void DoEnable(bool value) { OnEnableAll.Raise(value); }

    Kiln::CanvasGroup* _canvasGroup = nullptr;
    float _showDelay = 0.0f;
    float _fadeInDuration = 0.0f;
    float _fadeOutDuration = 0.0f;

private:
    WindowFader::Defaults Defaults() const { return { _showDelay, _fadeInDuration, _fadeOutDuration }; }

    WindowFader _fader;
};

} // namespace Harrowmint
