/*
 * Drives an Animator from two event sources: movement events choose the state to play, patient
 * events set the weight of the carrying layer. Neither group touches the other's setting, so
 * running and carrying combine. Awake finds the animator, OnEnable subscribes the handlers and
 * OnDisable removes the same ones.
 */
#include "character/CharacterAnimatorSwitch.h"

#include "animation/Animator.h"
#include "character/CharacterMovement.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void CharacterAnimatorSwitch::Awake()
{
    _animator = Object().GetComponent<Kiln::Animator>();
}

void CharacterAnimatorSwitch::OnEnable()
{
    // Either source may be unset, and its events are then not heard. The pointers are read only on
    // enabling, so set them before that.
    if (_controller) {
        _controller->StartRun.Subscribe(this, &CharacterAnimatorSwitch::OnStartRun);
        _controller->StartIdle.Subscribe(this, &CharacterAnimatorSwitch::OnStartIdle);
    }
    if (_character) {
        _character->StackedPatient.Subscribe(this, &CharacterAnimatorSwitch::OnStackedPatient);
        _character->DropPatient.Subscribe(this, &CharacterAnimatorSwitch::OnDropPatient);
        _character->RunAwayFromPatient.Subscribe(this, &CharacterAnimatorSwitch::OnRunAwayFromPatient);
    }
}

void CharacterAnimatorSwitch::OnDisable()
{
    // Uses the pointers as they are now, so they must still name the sources subscribed to in
    // OnEnable.
    if (_controller) {
        _controller->StartRun.Unsubscribe(this, &CharacterAnimatorSwitch::OnStartRun);
        _controller->StartIdle.Unsubscribe(this, &CharacterAnimatorSwitch::OnStartIdle);
    }
    if (_character) {
        _character->StackedPatient.Unsubscribe(this, &CharacterAnimatorSwitch::OnStackedPatient);
        _character->DropPatient.Unsubscribe(this, &CharacterAnimatorSwitch::OnDropPatient);
        _character->RunAwayFromPatient.Unsubscribe(this, &CharacterAnimatorSwitch::OnRunAwayFromPatient);
    }
}

void CharacterAnimatorSwitch::OnStartIdle()
{
    if (_animator)
        _animator->Play(IdleState);
}

void CharacterAnimatorSwitch::OnStartRun()
{
    if (_animator)
        _animator->Play(RunState);
}

void CharacterAnimatorSwitch::OnStackedPatient(Patient&)
{
    // Set outright, not added up: a second patient leaves the weight at 1.
    if (_animator)
        _animator->SetLayerWeight(CarryingLayer, 1.0f);
}

void CharacterAnimatorSwitch::OnDropPatient()
{
    if (_animator)
        _animator->SetLayerWeight(CarryingLayer, 0.0f);
}

void CharacterAnimatorSwitch::OnRunAwayFromPatient()
{
    if (_animator)
        _animator->SetLayerWeight(CarryingLayer, 0.0f);
}

} // namespace Orv::Wardhopper
