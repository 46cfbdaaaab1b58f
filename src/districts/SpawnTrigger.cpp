/*
 * Carries one flag from the entrance's event to the collider callback, so each arming yields at
 * most one activation.
 */
#include "districts/SpawnTrigger.h"

#include "districts/DistrictCarrier.h"
#include "districts/EnterDistrictDeterminer.h"
#include "physics/Collider.h"

namespace Orv::Wardhopper {

void SpawnTrigger::OnEnable()
{
    if (_enterDeterminer)
        _enterDeterminer->OnDistrictEnter.Subscribe(this, &SpawnTrigger::OnDistrictEnter);
}

void SpawnTrigger::OnDisable()
{
    // Only the subscription ends here; _districtEntered keeps its value, so a volume disabled
    // while armed is still armed when enabled again.
    if (_enterDeterminer)
        _enterDeterminer->OnDistrictEnter.Unsubscribe(this, &SpawnTrigger::OnDistrictEnter);
}

void SpawnTrigger::OnDistrictEnter(bool entered)
{
    // Takes the argument as it comes, so a raise with false disarms.
    _districtEntered = entered;
}

void SpawnTrigger::OnTriggerEnter(Kiln::Collider& other)
{
    if (!_districtEntered)
        return;
    IDistrictInteractor* interactor = DistrictCarrier(other);
    if (!interactor)
        return;
    // Disarmed first: a listener that brings a carrier in again must not fire it twice.
    _districtEntered = false;
    OnSpawnTriggerActivation.Raise(*interactor);
}

} // namespace Orv::Wardhopper
