#include "shell/CanvasBasedWindow.h"

#include "core/Engine.h"
#include "routine/RoutineScheduler.h"
#include "scene/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/UiTweens.h"

namespace Harrowmint {

void CanvasBasedWindow::Awake()
{
    if (!_canvas)
        _canvas = Object().GetComponent<Kiln::Canvas>();
    if (!_canvasGroup)
        _canvasGroup = Object().GetComponent<Kiln::CanvasGroup>();
    _showDelayWPS = Kiln::WaitForSeconds { _showDelay };
    _fadeInDurationWPS = Kiln::WaitForSeconds { _fadeInDuration };
    _fadeOutDurationOwn = Kiln::WaitForSeconds { _fadeOutDuration };
    _fadeOutDurationWPS = _fadeOutDuration == _fadeInDuration ? &_fadeInDurationWPS : &_fadeOutDurationOwn;
}

void CanvasBasedWindow::Enable(bool value, float delay, float duration)
{
    if (value && _canvas)
        _canvas->SetEnabled(true);
    if (delay < 0.0f)
        delay = _showDelay;
    if (duration < 0.0f)
        duration = value ? _fadeInDuration : _fadeOutDuration;

    if (value && delay > 0.0f) {
        StopPendingRoutine();
        _pendingRoutine = StartRoutine(ApplyAfter(WaitFor(delay), value, duration));
    } else {
        Apply(value, duration);
    }
}

void CanvasBasedWindow::Apply(bool value, float duration)
{
    // An instant hide that came during a delayed show's wait switched the canvas off; the show
    // must not end "shown" on a canvas that draws nothing.
    if (value && _canvas)
        _canvas->SetEnabled(true);
    _isShown = value;
    const float target = value ? 1.0f : 0.0f;
    if (_fadeTween.IsPlaying())
        _fadeTween.Kill(false);
    if (_canvasGroup) {
        if (duration > 0.0f) {
            _fadeTween = Kiln::Tweens::Fade(*_canvasGroup, target, duration).OnComplete([this] {
                // A show that came while fading out keeps the canvas.
                if (!_isShown && _canvas)
                    _canvas->SetEnabled(false);
            });
        } else {
            _canvasGroup->SetAlpha(target);
        }
    }
    if (!value && duration <= 0.0f && _canvas)
        _canvas->SetEnabled(false);

    OnEnabled.Raise(Enabled());
    EnableInteractable(value, duration);
}

void CanvasBasedWindow::EnableInteractable(bool enabled, float duration)
{
    if (duration > 0.0f) {
        StopPendingRoutine();
        _pendingRoutine = StartRoutine(EnableInteractableAfter(WaitFor(duration), enabled));
        return;
    }
    if (_canvasGroup) {
        _canvasGroup->SetBlocksRaycasts(enabled);
        _canvasGroup->SetInteractable(enabled);
    }
}

bool CanvasBasedWindow::HasPendingRoutine() const
{
    return _pendingRoutine && Engine().Routines().IsRunning(_pendingRoutine);
}

void CanvasBasedWindow::StopPendingRoutine()
{
    if (_pendingRoutine)
        StopRoutine(_pendingRoutine);
    _pendingRoutine = {};
}

Kiln::WaitForSeconds CanvasBasedWindow::WaitFor(float seconds) const
{
    if (seconds == _showDelayWPS.seconds)
        return _showDelayWPS;
    if (seconds == _fadeInDurationWPS.seconds)
        return _fadeInDurationWPS;
    if (seconds == _fadeOutDurationWPS->seconds)
        return *_fadeOutDurationWPS;
    return Kiln::WaitForSeconds { seconds };
}

Kiln::Routine CanvasBasedWindow::ApplyAfter(Kiln::WaitForSeconds wait, bool value, float duration)
{
    co_await wait;
    // The wait is over: the slot is free for the input switch that Apply may start.
    _pendingRoutine = {};
    Apply(value, duration);
}

Kiln::Routine CanvasBasedWindow::EnableInteractableAfter(Kiln::WaitForSeconds wait, bool enabled)
{
    co_await wait;
    _pendingRoutine = {};
    EnableInteractable(enabled, 0.0f);
}

} // namespace Harrowmint
