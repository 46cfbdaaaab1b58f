#pragma once
// Marks the trigger volume by the ambulance's back door. The paramedic's stacker, touching it,
// hands its whole stack to Ambulance(). No behaviour of its own.
#include "scene/Component.h"

namespace Orv::Wardhopper {

class IPatientsReciever;

class AmbulanceRecieveZone : public Kiln::Component {
public:
    IPatientsReciever* Ambulance() const { return _ambulance; }
    // Scene data: the ambulance this zone belongs to.
    void SetAmbulance(IPatientsReciever* ambulance) { _ambulance = ambulance; }

private:
    IPatientsReciever* _ambulance = nullptr;
};

} // namespace Orv::Wardhopper
