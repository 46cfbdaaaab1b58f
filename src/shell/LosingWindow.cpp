/*
 * Starts the base window's show or hide, then tells the restart button at once, whatever the
 * delay.
 */
#include "shell/LosingWindow.h"

#include "shell/MyButton.h"

namespace Harrowmint {

void LosingWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    if (_restartButton)
        _restartButton->Show(value);
}

} // namespace Harrowmint
