/*
 * Maps each switch between bool and a stored integer: a stored 2 reads as off, while an unset key
 * falls back to 1 and reads as on.
 */
#include "shell/Settings.h"

#include "core/Context.h"

namespace Harrowmint {

bool Settings::VibrationEnabled()
{
    return Kiln::Context::Current().Settings().GetInt(Vibration, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled)
{
    Kiln::Context::Current().Settings().SetInt(Vibration, enabled ? 1 : 0);
}

bool Settings::SoundEnabled()
{
    return Kiln::Context::Current().Settings().GetInt(Sound, 1) == 1;
}

void Settings::SetSoundEnabled(bool enabled)
{
    Kiln::Context::Current().Settings().SetInt(Sound, enabled ? 1 : 0);
}

} // namespace Harrowmint
