/*
 * Runs the base window's show or hide first, then updates the button and the caption, skipping
 * either when unset.
 */
#include "shell/VictoryWindow.h"

#include "shell/MyButton.h"
#include "shell/Statistics.h"
#include "ui/TextLabel.h"

#include <string>

namespace Harrowmint {

void VictoryWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    if (_continueButton)
        _continueButton->Show(value);
    // A stored player level of 5 gives LEVEL 4 COMPLETED.
    if (Enabled() && _completedLevelNumberText)
        _completedLevelNumberText->SetText("LEVEL " + std::to_string(Statistics::PlayerLevel() - 1) + " COMPLETED");
}

} // namespace Harrowmint
