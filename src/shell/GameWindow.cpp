/*
 * Starts the base window's show or hide, then tells the settings button at once, without passing
 * on the delay.
 */
#include "shell/GameWindow.h"

#include "shell/MyButton.h"

namespace Harrowmint {

void GameWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    if (_settingsButton)
        _settingsButton->Show(value);
}

} // namespace Harrowmint
