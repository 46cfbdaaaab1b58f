/*
 * Update samples the joystick into _direction and FixedUpdate acts on it, so several physics steps
 * within one frame reuse the same sample.
 */
#include "character/CharacterMovement.h"

#include "character/RigidbodyMover.h"
#include "character/TouchInput.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void CharacterMovement::Awake()
{
    _stopMovement = false;
    _rigidbodyMover = Object().GetComponent<RigidbodyMover>();
}

void CharacterMovement::OnDisable()
{
    _direction = Kiln::Vector3 { 0.0f };
}

void CharacterMovement::Update()
{
    _direction = _input ? _input->GetDeltaInputVector() : Kiln::Vector3 { 0.0f };
    if (_stopMovement)
        _direction = Kiln::Vector3 { 0.0f };
}

void CharacterMovement::FixedUpdate()
{
    // The joystick gives unit length or exactly zero.
    if (_direction != Kiln::Vector3 { 0.0f }) {
        // A facing can only be built from a nonzero direction; when standing, the last rotation is
        // kept.
        _rotation = Kiln::Math::LookRotation(_direction);
        if (_rigidbodyMover) {
            _rigidbodyMover->DoMovement(_direction, _speed);
            _rigidbodyMover->DoRotation(_rotation);
        }
        // Raised even without a mover, so it reports the wish to move.
        StartRun.Raise();
    } else {
        StartIdle.Raise();
    }
}

} // namespace Orv::Wardhopper
