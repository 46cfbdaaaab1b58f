#pragma once
// Character: tells when the paramedic comes to the ambulance and leaves it again.
//
// It sits on the object of the paramedic's car sensor, a trigger of its own, and hears only that
// trigger's contacts: a collider whose object carries an Ambulance entering it raises
// ApproachedCar, leaving it DistancedFromCar; every other collider is ignored. Switched off (the
// paramedic gets in), its contacts end without a leave; switched on again, whatever it then
// overlaps is reported as a new approach.
#include "event/Event.h"
#include "scene/Component.h"

namespace Orv::Wardhopper {

class Character : public Kiln::Component {
public:
    // Raised after the physics step that found the contact, in subscription order.
    Kiln::Event<> ApproachedCar;
    Kiln::Event<> DistancedFromCar;

    void OnTriggerEnter(Kiln::Collider& other) override;
    void OnTriggerExit(Kiln::Collider& other) override;
};

} // namespace Orv::Wardhopper
