#pragma once
// WindowFader: the fade-and-delay rules that CanvasBasedWindow and CanvasGroupBased share. A show
// may wait a delay, then fades the group's alpha to 1 (a hide fades to 0 at once, never waiting);
// input follows the fade: the input switches change only after the fade's duration.
//
// One pending-routine slot is shared by the delayed show and the delayed input switch: starting
// either stops whichever is waiting. A new fade stops the one still running, so the last Enable
// decides where the alpha ends. Routines belong to the owning component, so switching its object
// off ends them.
//
// The window adds its own steps through the hooks; each may be empty.
#include "event/Callback.h"
#include "routine/Routine.h"
#include "tween/TweenHandle.h"

namespace Kiln {
class CanvasGroup;
class Component;
} // namespace Kiln

namespace Harrowmint {

class WindowFader {
public:
    // The window's default lengths, in seconds, read at each Enable.
    struct Defaults {
        float showDelay;
        float fadeInDuration;
        float fadeOutDuration;
    };
    struct Hooks {
        // A show or hide is being applied (after any delay), before the alpha changes.
        Kiln::Callback<void(bool value)> applying;
        // A hide has run its course: at once when it has no fade, else when the fade-out ends
        // and no show came meanwhile. Without it a fade has no completion step at all.
        Kiln::Callback<void()> hidden;
        // The alpha is set or its fade started; the input switch comes next.
        Kiln::Callback<void()> applied;
        // Both input switches were just set to `enabled`.
        Kiln::Callback<void(bool enabled)> inputSet;
    };

    // `group` is the window's own field, read at each use, so the scene may set it at any time.
    WindowFader(Kiln::Component& owner, Kiln::CanvasGroup* const& group, Hooks hooks);
    WindowFader(const WindowFader&) = delete;
    WindowFader& operator=(const WindowFader&) = delete;

    // Makes the waits of the default lengths once (the owner's Awake), so the usual delays and
    // fades allocate no wait of their own; equal fades share one wait.
    void PrepareWaits(const Defaults& defaults);

    // Negative delay or duration: the defaults (the show delay; the fade-in or fade-out time).
    void Enable(bool value, float delay, float duration, const Defaults& defaults);
    // Sets both input switches after `duration` seconds, or at once when it is 0.
    void EnableInteractable(bool enabled, float duration);

    bool IsShown() const { return _isShown; }
    bool HasPendingRoutine() const;

private:
    void Apply(bool value, float duration);
    void StopPendingRoutine();
    Kiln::WaitForSeconds WaitFor(float seconds) const;
    Kiln::Routine ApplyAfter(Kiln::WaitForSeconds wait, bool value, float duration);
    Kiln::Routine EnableInteractableAfter(Kiln::WaitForSeconds wait, bool enabled);

    Kiln::Component& _owner;
    Kiln::CanvasGroup* const& _group;
    Hooks _hooks;
    Kiln::WaitForSeconds _showDelayWPS;
    Kiln::WaitForSeconds _fadeInDurationWPS;
    Kiln::WaitForSeconds _fadeOutDurationOwn;
    // The fade-in wait itself when both fades last as long.
    const Kiln::WaitForSeconds* _fadeOutDurationWPS = &_fadeOutDurationOwn;
    Kiln::RoutineHandle _pendingRoutine;
    Kiln::TweenHandle _fadeTween;
    bool _isShown = false;
};

} // namespace Harrowmint
