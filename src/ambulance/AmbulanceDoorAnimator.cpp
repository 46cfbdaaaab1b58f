/*
 * Ties two pairs of events, one from the stacker and one from the ambulance, to the same open and
 * close calls. Both pairs share one flag, so a close from either source shuts the doors, whichever
 * opened them.
 */
#include "ambulance/AmbulanceDoorAnimator.h"

#include "ambulance/Ambulance.h"
#include "animation/Animator.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void AmbulanceDoorAnimator::Awake()
{
    _animator = Object().GetComponent<Kiln::Animator>();
}

void AmbulanceDoorAnimator::OnEnable()
{
    if (_stacker) {
        _stacker->FindPatient.Subscribe(this, &AmbulanceDoorAnimator::OpenDoors);
        _stacker->DropLastPatient.Subscribe(this, &AmbulanceDoorAnimator::CloseDoors);
    }
    if (_ambulance) {
        _ambulance->AmbulanceReachedHospital.Subscribe(this, &AmbulanceDoorAnimator::OpenDoors);
        _ambulance->AmbulanceDistancedHospital.Subscribe(this, &AmbulanceDoorAnimator::CloseDoors);
    }
}

void AmbulanceDoorAnimator::OnDisable()
{
    // Mirrors OnEnable pair for pair. The pointers must still be those subscribed to there, or the
    // earlier source keeps its subscription.
    if (_stacker) {
        _stacker->FindPatient.Unsubscribe(this, &AmbulanceDoorAnimator::OpenDoors);
        _stacker->DropLastPatient.Unsubscribe(this, &AmbulanceDoorAnimator::CloseDoors);
    }
    if (_ambulance) {
        _ambulance->AmbulanceReachedHospital.Unsubscribe(this, &AmbulanceDoorAnimator::OpenDoors);
        _ambulance->AmbulanceDistancedHospital.Unsubscribe(this, &AmbulanceDoorAnimator::CloseDoors);
    }
}

void AmbulanceDoorAnimator::OpenDoors()
{
    if (_isOpen)
        return;
    // Set even without an animator, so IsOpen follows the calls, not the animation.
    _isOpen = true;
    if (_animator)
        _animator->Play(OpenDoorState);
}

void AmbulanceDoorAnimator::CloseDoors()
{
    if (_animator)
        _animator->Play(CloseDoorState);
    _isOpen = false;
}

} // namespace Orv::Wardhopper
