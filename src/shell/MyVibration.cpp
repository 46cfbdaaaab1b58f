/*
 * Gates each haptic request on the player's switch, then queues it with the vibration handler.
 */
#include "shell/MyVibration.h"

#include "shell/Settings.h"
#include "shell/VibrationHandler.h"

namespace Orv::Wardhopper {

void MyVibration::Haptic(MyHapticTypes hapticType)
{
    if (!Harrowmint::Settings::VibrationEnabled())
        return;
    // Without a handler the request is dropped silently.
    if (VibrationHandler* handler = VibrationHandler::Instance())
        handler->AddVibration(hapticType);
}

} // namespace Orv::Wardhopper
