/*
 * Stores the kind and value given by Init and passes pose and contact changes on to the animator
 * and collider, which must be set before those calls.
 */
#include "patients/Patient.h"

#include "animation/Animator.h"
#include "physics/BoxCollider.h"

namespace Orv::Wardhopper {

void Patient::Init(std::int32_t value, PatientTypes type)
{
    _value = value;
    _type = type;
}

void Patient::PlaybabyPoseAnim()
{
    _animator->Play(BabyPoseState);
}

void Patient::TurnOffPatientCollider()
{
    _collider->SetEnabled(false);
}

void Patient::TurnOnPatientCollider()
{
    _collider->SetEnabled(true);
}

} // namespace Orv::Wardhopper
