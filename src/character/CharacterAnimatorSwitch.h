#pragma once
// CharacterAnimatorSwitch: maps the paramedic's running and carrying onto its animator.
//
//   StartIdle   -> play "Idle"        StackedPatient     -> carrying layer (1) weight 1
//   StartRun    -> play "Run"         DropPatient        -> carrying layer weight 0
//                                     RunAwayFromPatient -> carrying layer weight 0
//
// Running and standing are asked for in every physics step; playing the state already playing
// leaves it running where it is. The carrying pose goes on with the first stacked patient, off
// when a hand-over starts, and also off when a pick-up wait is abandoned with patients on the
// back (the next stacked patient puts it on again). Subscribed while enabled.
#include "scene/Component.h"

namespace Kiln {
class Animator;
}

namespace Orv::Wardhopper {

class CharacterMovement;
class Patient;
class PatientsStacker;

class CharacterAnimatorSwitch : public Kiln::Component {
public:
    static constexpr const char* IdleState = "Idle";
    static constexpr const char* RunState = "Run";
    // The layer whose weight puts the arms up to carry.
    static constexpr int CarryingLayer = 1;

    // Scene data: the stacker for the carrying events, the movement for running and standing.
    void SetCharacter(PatientsStacker* stacker) { _character = stacker; }
    void SetController(CharacterMovement* movement) { _controller = movement; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartIdle();
    void OnStartRun();
    void OnStackedPatient(Patient& patient);
    void OnDropPatient();
    void OnRunAwayFromPatient();

    PatientsStacker* _character = nullptr;
    CharacterMovement* _controller = nullptr;
    Kiln::Animator* _animator = nullptr;
};

} // namespace Orv::Wardhopper
