#pragma once
// EnterDistrictDeterminer: the district's entrance volume. A carrier (a body, not a trigger, with
// an IDistrictInteractor on the entering collider's object: DistrictCarrier.h) passing in arms the
// spawn volumes that follow this entrance. Other colliders are ignored.
#include "event/Event.h"
#include "scene/Component.h"

namespace Orv::Wardhopper {

class EnterDistrictDeterminer : public Kiln::Component {
public:
    // Raised with true, after the physics step, when a carrier enters. Never raised with false.
    Kiln::Event<bool> OnDistrictEnter;

    void OnTriggerEnter(Kiln::Collider& other) override;
};

} // namespace Orv::Wardhopper
