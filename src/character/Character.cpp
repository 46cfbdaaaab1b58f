/*
 * Passes trigger contacts on as two events without arguments, once the other collider's object
 * proves to have an Ambulance component.
 */
#include "character/Character.h"

#include "ambulance/Ambulance.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void Character::OnTriggerEnter(Kiln::Collider& other)
{
    if (other.Object().GetComponent<Ambulance>())
        ApproachedCar.Raise();
}

void Character::OnTriggerExit(Kiln::Collider& other)
{
    if (other.Object().GetComponent<Ambulance>())
        DistancedFromCar.Raise();
}

} // namespace Orv::Wardhopper
