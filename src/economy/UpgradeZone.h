#pragma once
// UpgradeZone: the trigger volume where the upgrade panel opens. It recognises a visitor by an
// IUpgradable on the scene object of the collider that touches it (the paramedic's body, the
// ambulance) and ignores every other collider. It counts no visitors: any of them leaving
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
