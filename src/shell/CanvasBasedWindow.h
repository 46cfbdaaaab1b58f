#pragma once
// CanvasBasedWindow: a screen that fades its canvas group in and out, optionally after a delay,
// and switches its canvas off once hidden. Input follows the fade: a shown window takes taps only
// after its fade-in time, a hidden one keeps taking them until its fade-out time has passed.
//
// The delays, fades and input timing follow WindowFader's rules.
#include "event/Event.h"
#include "scene/Component.h"
#include "shell/WindowFader.h"

namespace Kiln {
class Canvas;
class CanvasGroup;
} // namespace Kiln

namespace Harrowmint {

class CanvasBasedWindow : public Kiln::Component {
public:
    CanvasBasedWindow();

    // Raised each time a show or hide is applied (after any delay), with the window component's
    // own enabled switch (true whenever it is enabled), not with the shown state.
    Kiln::Event<bool> OnEnabled;

    // Shows (value true) or hides. Negative delay or duration: the window's defaults (the show
    // delay; the fade-in or fade-out time). A show switches the canvas on at once, before any
    // delay; a hide never waits.
    virtual void Enable(bool value, float delay, float duration);
    // Sets both input switches of the group after `duration` seconds, or at once when it is 0.
    void EnableInteractable(bool enabled, float duration);

    // The shown state last applied.
    bool IsShown() const { return _fader.IsShown(); }

    // Looks up the canvas and group on this object when the scene left them empty, and prepares
    // the waits of the default lengths.
    void Awake() override;

    // Scene data, in seconds; all 0 unless the scene sets them.
    void SetShowDelay(float seconds) { _showDelay = seconds; }
    void SetFadeInDuration(float seconds) { _fadeInDuration = seconds; }
    void SetFadeOutDuration(float seconds) { _fadeOutDuration = seconds; }
    void SetCanvas(Kiln::Canvas* canvas) { _canvas = canvas; }
    void SetCanvasGroup(Kiln::CanvasGroup* group) { _canvasGroup = group; }
    Kiln::Canvas* WindowCanvas() const { return _canvas; }
    Kiln::CanvasGroup* WindowCanvasGroup() const { return _canvasGroup; }
    bool HasPendingRoutine() const;

protected:
    float _showDelay = 0.0f;
    float _fadeInDuration = 0.0f;
    float _fadeOutDuration = 0.0f;
    Kiln::Canvas* _canvas = nullptr;
    Kiln::CanvasGroup* _canvasGroup = nullptr;

private:
    WindowFader::Defaults Defaults() const { return { _showDelay, _fadeInDuration, _fadeOutDuration }; }

    WindowFader _fader;
};

} // namespace Harrowmint
