/*
 * Leaves the waiting, fading and input timing to a WindowFader and turns its callbacks into this
 * panel's events and subclass hook.
 */
#include "shell/CanvasGroupBased.h"

#include "ui/CanvasGroup.h"

namespace Harrowmint {

CanvasGroupBased::CanvasGroupBased()
    : _fader(*this, _canvasGroup,
        WindowFader::Hooks {
            .applying = {},
            // No canvas to switch: the fade has no completion step.
            .hidden = {},
            .applied = [this] { OnEnableAll.Raise(Enabled()); },
            .inputSet =
                [this](bool enabled) {
                    // Listeners hear of the switch first, then the subclass through OnEnableEnd.
                    OnEnableInteractable.Raise(enabled);
                    OnEnableEnd(enabled);
                },
        })
{
}

void CanvasGroupBased::Awake()
{
    _fader.PrepareWaits(Defaults());
}

void CanvasGroupBased::Enable(bool value, float delay, float duration)
{
    // The defaults are read anew on each call, so a duration changed after Awake counts from the
    // next Enable.
    _fader.Enable(value, delay, duration, Defaults());
}

void CanvasGroupBased::EnableInteractable(bool enabled, float duration)
{
    _fader.EnableInteractable(enabled, duration);
}

bool CanvasGroupBased::HasPendingRoutine() const
{
    return _fader.HasPendingRoutine();
}

} // namespace Harrowmint
