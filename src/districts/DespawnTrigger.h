#pragma once
// DespawnTrigger: a district's exit volume. Every carrier (DistrictCarrier.h) that enters it
// tells the district to take back the patients still lying there. Never disarmed.
#include "event/Event.h"
#include "scene/Component.h"

namespace Orv::Wardhopper {

class DespawnTrigger : public Kiln::Component {
public:
    // Raised after the physics step in which a carrier entered.
    Kiln::Event<> OnDespawnTriggerActivation;

    void OnTriggerEnter(Kiln::Collider& other) override;
};

} // namespace Orv::Wardhopper
