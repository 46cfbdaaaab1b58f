#include "shell/CanvasGroupBased.h"

#include "core/Engine.h"
#include "routine/RoutineScheduler.h"
#include "ui/CanvasGroup.h"
#include "ui/UiTweens.h"

namespace Harrowmint {

void CanvasGroupBased::Awake()
{
    _showDelayWPS = Kiln::WaitForSeconds { _showDelay };
    _fadeInDurationWPS = Kiln::WaitForSeconds { _fadeInDuration };
    _fadeOutDurationOwn = Kiln::WaitForSeconds { _fadeOutDuration };
    _fadeOutDurationWPS = _fadeOutDuration == _fadeInDuration ? &_fadeInDurationWPS : &_fadeOutDurationOwn;
}

void CanvasGroupBased::Enable(bool value, float delay, float duration)
{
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

void CanvasGroupBased::Apply(bool value, float duration)
{
    _isShown = value;
    const float target = value ? 1.0f : 0.0f;
    if (_fadeTween.IsPlaying())
        _fadeTween.Kill(false);
    if (_canvasGroup) {
        if (duration > 0.0f)
            _fadeTween = Kiln::Tweens::Fade(*_canvasGroup, target, duration);
        else
            _canvasGroup->SetAlpha(target);
    }
    OnEnableAll.Raise(Enabled());
    EnableInteractable(value, duration);
}

void CanvasGroupBased::EnableInteractable(bool enabled, float duration)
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
    OnEnableInteractable.Raise(enabled);
    OnEnableEnd(enabled);
}

bool CanvasGroupBased::HasPendingRoutine() const
{
    return _pendingRoutine && Engine().Routines().IsRunning(_pendingRoutine);
}

void CanvasGroupBased::StopPendingRoutine()
{
    if (_pendingRoutine)
        StopRoutine(_pendingRoutine);
    _pendingRoutine = {};
}

Kiln::WaitForSeconds CanvasGroupBased::WaitFor(float seconds) const
{
    if (seconds == _showDelayWPS.seconds)
        return _showDelayWPS;
    if (seconds == _fadeInDurationWPS.seconds)
        return _fadeInDurationWPS;
    if (seconds == _fadeOutDurationWPS->seconds)
        return *_fadeOutDurationWPS;
    return Kiln::WaitForSeconds { seconds };
}

Kiln::Routine CanvasGroupBased::ApplyAfter(Kiln::WaitForSeconds wait, bool value, float duration)
{
    co_await wait;
    _pendingRoutine = {};
    Apply(value, duration);
}

Kiln::Routine CanvasGroupBased::EnableInteractableAfter(Kiln::WaitForSeconds wait, bool enabled)
{
    co_await wait;
    _pendingRoutine = {};
    EnableInteractable(enabled, 0.0f);
}

} // namespace Harrowmint
