/*
 * Raises the despawn event when the entering collider passes the DistrictCarrier test, ignoring
 * other colliders.
 */
#include "districts/DespawnTrigger.h"

#include "districts/DistrictCarrier.h"
#include "physics/Collider.h"

namespace Orv::Wardhopper {

void DespawnTrigger::OnTriggerEnter(Kiln::Collider& other)
{
    if (DistrictCarrier(other))
        OnDespawnTriggerActivation.Raise();
}

} // namespace Orv::Wardhopper
