/*
 * Raises true when an object with an IDistrictInteractor enters, which subscribed SpawnTriggers
 * store as their armed state.
 */
#include "districts/EnterDistrictDeterminer.h"

#include "patients/IDistrictInteractor.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void EnterDistrictDeterminer::OnTriggerEnter(Kiln::Collider& other)
{
    if (other.Object().GetComponent<IDistrictInteractor>())
        OnDistrictEnter.Raise(true);
}

} // namespace Orv::Wardhopper
