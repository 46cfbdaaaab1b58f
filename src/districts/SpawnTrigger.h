#pragma once
// SpawnTrigger: a district's spawn volume. Armed by its entrance, it fires once for the first
// carrier that enters it and disarms itself, so walking or driving back and forth over it does
// not refill the district until a carrier passes the entrance again. A collider that is not a
// carrier's body (see DistrictCarrier.h) leaves it armed.
#include "event/Event.h"
#include "scene/Component.h"

namespace Orv::Wardhopper {

class EnterDistrictDeterminer;
class IDistrictInteractor;

class SpawnTrigger : public Kiln::Component {
public:
    // Raised with the carrier that entered while armed, after the volume has disarmed.
    Kiln::Event<IDistrictInteractor&> OnSpawnTriggerActivation;

    // Scene data: the entrance that arms this volume.
    void SetEnterDeterminer(EnterDistrictDeterminer* determiner) { _enterDeterminer = determiner; }
    EnterDistrictDeterminer* EnterDeterminer() const { return _enterDeterminer; }
    bool DistrictEntered() const { return _districtEntered; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Kiln::Collider& other) override;

private:
    void OnDistrictEnter(bool entered);

    EnterDistrictDeterminer* _enterDeterminer = nullptr;
    bool _districtEntered = false;
};

} // namespace Orv::Wardhopper
