/*
 * Holds one armed flag that the entrance event sets and the first carrier to enter the volume
 * spends.
 */
#include "districts/SpawnTrigger.h"

#include "districts/EnterDistrictDeterminer.h"
#include "patients/IDistrictInteractor.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void SpawnTrigger::OnEnable()
{
    if (_enterDeterminer)
        _enterDeterminer->OnDistrictEnter.Subscribe(this, &SpawnTrigger::OnDistrictEnter);
}

void SpawnTrigger::OnDisable()
{
    if (_enterDeterminer)
        _enterDeterminer->OnDistrictEnter.Unsubscribe(this, &SpawnTrigger::OnDistrictEnter);
}

void SpawnTrigger::OnDistrictEnter(bool entered)
{
    // A flag, not a counter: passing the entrance twice before reaching the volume still allows
    // one activation.
    _districtEntered = entered;
}

void SpawnTrigger::OnTriggerEnter(Kiln::Collider& other)
{
    if (!_districtEntered)
        return;
    IDistrictInteractor* interactor = other.Object().GetComponent<IDistrictInteractor>();
    if (!interactor)
        return;
    // Disarmed first: a listener that brings a carrier in again must not fire it twice.
    _districtEntered = false;
    // The carrier goes along so the spawner can ask it for room; a full one still uses up the
    // activation.
    OnSpawnTriggerActivation.Raise(*interactor);
}

} // namespace Orv::Wardhopper
