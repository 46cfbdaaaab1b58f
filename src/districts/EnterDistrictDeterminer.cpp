/*
 * Raises the entry event when the entering collider passes the DistrictCarrier test, ignoring
 * other colliders.
 */
#include "districts/EnterDistrictDeterminer.h"

#include "districts/DistrictCarrier.h"
#include "physics/Collider.h"

namespace Orv::Wardhopper {

void EnterDistrictDeterminer::OnTriggerEnter(Kiln::Collider& other)
{
    if (DistrictCarrier(other))
        OnDistrictEnter.Raise(true);
}

} // namespace Orv::Wardhopper
