/*
 * Turns physics trigger callbacks into two events, handing on the visitor's IUpgradable at entry
 * and nothing at exit.
 */
#include "economy/UpgradeZone.h"

#include "patients/IUpgradable.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void UpgradeZone::OnTriggerEnter(Kiln::Collider& other)
{
    if (other.IsTrigger())
        return;
    if (IUpgradable* upgradable = other.Object().GetComponent<IUpgradable>())
        OnUpgradeZoneEnter.Raise(*upgradable);
}

void UpgradeZone::OnTriggerExit(Kiln::Collider& other)
{
    // Same filter as on entry, so a carrier's trigger volume leaving raises no exit.
    if (other.IsTrigger())
        return;
    if (other.Object().GetComponent<IUpgradable>())
        OnUpgradeZoneExit.Raise();
}

} // namespace Orv::Wardhopper
