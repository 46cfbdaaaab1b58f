#include "shell/CanvasBasedWindow.h"

#include "scene/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"

namespace Harrowmint {

CanvasBasedWindow::CanvasBasedWindow()
    : _fader(*this, _canvasGroup,
        WindowFader::Hooks {
            // An instant hide that came during a delayed show's wait switched the canvas off;
            // the show must not end "shown" on a canvas that draws nothing.
            .applying =
                [this](bool value) {
                    if (value && _canvas)
                        _canvas->SetEnabled(true);
                },
            .hidden =
                [this] {
                    if (_canvas)
                        _canvas->SetEnabled(false);
                },
            .applied = [this] { OnEnabled.Raise(Enabled()); },
            .inputSet = {},
        })
{
}

void CanvasBasedWindow::Awake()
{
    if (!_canvas)
        _canvas = Object().GetComponent<Kiln::Canvas>();
    if (!_canvasGroup)
        _canvasGroup = Object().GetComponent<Kiln::CanvasGroup>();
    _fader.PrepareWaits(Defaults());
}

void CanvasBasedWindow::Enable(bool value, float delay, float duration)
{
    if (value && _canvas)
        _canvas->SetEnabled(true);
    _fader.Enable(value, delay, duration, Defaults());
}

void CanvasBasedWindow::EnableInteractable(bool enabled, float duration)
{
    _fader.EnableInteractable(enabled, duration);
}

bool CanvasBasedWindow::HasPendingRoutine() const
{
    return _fader.HasPendingRoutine();
}

} // namespace Harrowmint
