/*
 * Ties two of the stacker's events to one handler that requests a light haptic, for as long as the
 * component is enabled.
 */
#include "feedback/VibroManager.h"

#include "patients/PatientsStacker.h"
#include "shell/MyVibration.h"

namespace Orv::Wardhopper {

void VibroManager::OnEnable()
{
    // The stacker is used without a null check, so SetStacker must come before enabling.
    _stacker->FindPatient.Subscribe(this, &VibroManager::PlayLightVibro);
    _stacker->DropPatient.Subscribe(this, &VibroManager::PlayLightVibro);
}

void VibroManager::OnDisable()
{
    _stacker->FindPatient.Unsubscribe(this, &VibroManager::PlayLightVibro);
    _stacker->DropPatient.Unsubscribe(this, &VibroManager::PlayLightVibro);
}

void VibroManager::PlayLightVibro()
{
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

} // namespace Orv::Wardhopper
