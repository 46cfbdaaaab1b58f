/*
 * Binds the switch to the stored sound setting.
 */
#include "shell/SoundButton.h"

#include "feedback/Sounds.h"
#include "shell/Settings.h"

namespace Harrowmint {

bool SoundButton::IsOn() const
{
    return Settings::SoundEnabled();
}

void SoundButton::SetOn(bool on)
{
    Settings::SetSoundEnabled(on);
}

// Runs after SetOn(true), so the setting is already on here.
void SoundButton::Acknowledge()
{
    Orv::Wardhopper::Sounds::Play(Orv::Wardhopper::SoundKind::ButtonTap);
}

} // namespace Harrowmint
