/*
 * Raises an argument-free event when the entering collider's object has an IDistrictInteractor,
 * and DistrictPatientSpawner answers by returning its patients.
 */
#include "districts/DespawnTrigger.h"

#include "patients/IDistrictInteractor.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void DespawnTrigger::OnTriggerEnter(Kiln::Collider& other)
{
    if (other.Object().GetComponent<IDistrictInteractor>())
        OnDespawnTriggerActivation.Raise();
}

} // namespace Orv::Wardhopper
