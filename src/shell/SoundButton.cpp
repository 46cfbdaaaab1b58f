/*
 * Keeps no state of its own; Sounds::Play reads the same stored setting, so Acknowledge is silent
 * unless that setting is already on.
 */
#include "shell/SoundButton.h"

#include "shell/Settings.h"
#include "shell/Sounds.h"

namespace Harrowmint {

bool SoundButton::IsOn() const
{
    return Settings::SoundEnabled();
}

void SoundButton::SetOn(bool on)
{
    Settings::SetSoundEnabled(on);
}

void SoundButton::Acknowledge()
{
    Orv::Wardhopper::Sounds::Play(Orv::Wardhopper::SoundKind::ButtonTap);
}

} // namespace Harrowmint
