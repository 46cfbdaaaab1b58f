/*
 * Turns one show or hide request into an optional delay, an alpha change and a later input switch.
 * Enable fills in the defaults, then calls Apply directly or through ApplyAfter. Apply ends in
 * EnableInteractable, which may start a routine in the slot that ApplyAfter has just left.
 */
#include "shell/WindowFader.h"

#include "core/Engine.h"
#include "routine/RoutineScheduler.h"
#include "scene/Component.h"
#include "ui/CanvasGroup.h"
#include "ui/UiTweens.h"

#include <utility>

namespace Harrowmint {

WindowFader::WindowFader(Kiln::Component& owner, Kiln::CanvasGroup* const& group, Hooks hooks)
    : _owner(owner)
    , _group(group)
    , _hooks(std::move(hooks))
{
}

void WindowFader::PrepareWaits(const Defaults& defaults)
{
    _showDelayWPS = Kiln::WaitForSeconds { defaults.showDelay };
    _fadeInDurationWPS = Kiln::WaitForSeconds { defaults.fadeInDuration };
    _fadeOutDurationOwn = Kiln::WaitForSeconds { defaults.fadeOutDuration };
    // This points into the object itself, so a copied fader would point at the old one's wait.
    _fadeOutDurationWPS
        = defaults.fadeOutDuration == defaults.fadeInDuration ? &_fadeInDurationWPS : &_fadeOutDurationOwn;
}

void WindowFader::Enable(bool value, float delay, float duration, const Defaults& defaults)
{
    // Only negative values pick a default. Enable(true, -1, 0) waits the show delay, then sets the
    // alpha at once.
    if (delay < 0.0f)
        delay = defaults.showDelay;
    if (duration < 0.0f)
        duration = value ? defaults.fadeInDuration : defaults.fadeOutDuration;

    if (value && delay > 0.0f) {
        StopPendingRoutine();
        _pendingRoutine = _owner.StartRoutine(ApplyAfter(WaitFor(delay), value, duration));
    } else {
        Apply(value, duration);
    }
}

void WindowFader::Apply(bool value, float duration)
{
    if (_hooks.applying)
        _hooks.applying(value);
    _isShown = value;
    const float target = value ? 1.0f : 0.0f;
    // Two running tweens would pull the same alpha towards different targets.
    if (_fadeTween.IsPlaying())
        _fadeTween.Kill(false);
    if (_group) {
        if (duration > 0.0f) {
            _fadeTween = Kiln::Tweens::Fade(*_group, target, duration);
            // Fade-ins get this step too; _isShown, read when the fade ends, keeps them from
            // calling hidden.
            if (_hooks.hidden) {
                _fadeTween.OnComplete([this] {
                    // A show that came while fading out keeps the window.
                    if (!_isShown)
                        _hooks.hidden();
                });
            }
        } else {
            _group->SetAlpha(target);
        }
    }
    // A hide without a duration starts no tween that could complete, so hidden is called here.
    if (!value && duration <= 0.0f && _hooks.hidden)
        _hooks.hidden();

    if (_hooks.applied)
        _hooks.applied();
    EnableInteractable(value, duration);
}

void WindowFader::EnableInteractable(bool enabled, float duration)
{
    // On a hide too, the input stays as it was until the duration has passed.
    if (duration > 0.0f) {
        StopPendingRoutine();
        _pendingRoutine = _owner.StartRoutine(EnableInteractableAfter(WaitFor(duration), enabled));
        return;
    }
    if (_group) {
        _group->SetBlocksRaycasts(enabled);
        _group->SetInteractable(enabled);
    }
    if (_hooks.inputSet)
        _hooks.inputSet(enabled);
}

bool WindowFader::HasPendingRoutine() const
{
    // A routine that ended with its owner leaves the handle set, so the scheduler is asked as
    // well.
    return _pendingRoutine && _owner.Engine().Routines().IsRunning(_pendingRoutine);
}

void WindowFader::StopPendingRoutine()
{
    if (_pendingRoutine)
        _owner.StopRoutine(_pendingRoutine);
    _pendingRoutine = {};
}

Kiln::WaitForSeconds WindowFader::WaitFor(float seconds) const
{
    // Exact comparison works because Enable passes the defaults on unchanged.
    if (seconds == _showDelayWPS.seconds)
        return _showDelayWPS;
    if (seconds == _fadeInDurationWPS.seconds)
        return _fadeInDurationWPS;
    if (seconds == _fadeOutDurationWPS->seconds)
        return *_fadeOutDurationWPS;
    return Kiln::WaitForSeconds { seconds };
}

Kiln::Routine WindowFader::ApplyAfter(Kiln::WaitForSeconds wait, bool value, float duration)
{
    co_await wait;
    // The wait is over: the slot is free for the input switch that Apply may start.
    _pendingRoutine = {};
    Apply(value, duration);
}

Kiln::Routine WindowFader::EnableInteractableAfter(Kiln::WaitForSeconds wait, bool enabled)
{
    co_await wait;
    _pendingRoutine = {};
    // The zero duration sets the input now instead of starting another wait.
    EnableInteractable(enabled, 0.0f);
}

} // namespace Harrowmint
