/*
 * Holds no state: the switch is read from and written to Settings, and the answering pulse is
 * requested through MyVibration.
 */
#include "shell/VibroButton.h"

#include "shell/MyVibration.h"
#include "shell/Settings.h"

namespace Harrowmint {

bool VibroButton::IsOn() const
{
    return Settings::VibrationEnabled();
}

void VibroButton::SetOn(bool on)
{
    Settings::SetVibrationEnabled(on);
}

void VibroButton::Acknowledge()
{
    Orv::Wardhopper::MyVibration::Haptic(Orv::Wardhopper::MyHapticTypes::LightImpact);
}

} // namespace Harrowmint
