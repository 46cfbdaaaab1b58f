#pragma once
// UpgradeZone: the trigger volume where the upgrade panel opens. It recognises a visitor by an
// IUpgradable on the scene object of the solid collider that touches it (the paramedic's body, the
// ambulance's body) and ignores every other collider: trigger volumes a carrier carries about
// reach past its body (the ambulance's, where the paramedic counts as at the car, by 1.2 m), and
// the zone opens only for a body standing over the pad drawn under it. It counts no visitors: any of them leaving
// reports an exit, even while another is still inside.
#include "event/Event.h"
#include "scene/Component.h"

namespace Orv::Wardhopper {

class IUpgradable;

class UpgradeZone : public Kiln::Component {
public:
    // Raised in the physics phase, after the step in which the visitor came in.
    Kiln::Event<IUpgradable&> OnUpgradeZoneEnter;
    Kiln::Event<> OnUpgradeZoneExit;

    void OnTriggerEnter(Kiln::Collider& other) override;
    void OnTriggerExit(Kiln::Collider& other) override;
};

} // namespace Orv::Wardhopper
