#pragma once
// How a district's volumes tell a carrier arriving: the collider that enters is the carrier's own
// body (not a trigger volume) and its scene object has an IDistrictInteractor.
//
// A carrier's trigger volumes are sensors for other things, not the carrier: the ambulance's
// walk-round volume, 1.2 m larger than the car on every side, is switched on when the paramedic
// gets out, and beside a district's mouth it can reach over the exit, the entrance and the spawn
// volume at once. Counted as the car arriving, it would lay the district's patients and take them
// back in the same step and leave the spawn volume disarmed.
#include "patients/IDistrictInteractor.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

inline IDistrictInteractor* DistrictCarrier(Kiln::Collider& entering)
{
    if (entering.IsTrigger())
        return nullptr;
    return entering.Object().GetComponent<IDistrictInteractor>();
}

} // namespace Orv::Wardhopper
