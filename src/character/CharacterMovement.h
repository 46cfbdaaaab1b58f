#pragma once
// CharacterMovement: walks the paramedic at a constant Speed in the joystick's direction.
//
// - Update reads the joystick (also while StopMovement is set, so it is still drawn); with
//   StopMovement set the direction read is thrown away.
// - Every physics step with a direction the paramedic turns at once to face it and moves one
//   step through the RigidbodyMover of its own object, then StartRun is raised; every step
//   without one raises StartIdle. There is no acceleration and no turning speed.
// - StartRun and StartIdle report a state: one of them comes in every physics step, in
//   subscription order, so listeners must tolerate repeats.
// Switched off (the paramedic sits in the ambulance) it forgets its direction, so getting out
// never takes a step the joystick asked for before getting in.
#include "event/Event.h"
#include "math/Math.h"
#include "scene/Component.h"

namespace Orv::Wardhopper {

class RigidbodyMover;
class TouchInput;

class CharacterMovement : public Kiln::Component {
public:
    // Every physics step in which the paramedic moves.
    Kiln::Event<> StartRun;
    // Every physics step in which it does not.
    Kiln::Event<> StartIdle;

    // Walking speed, world units per second: the scene's base value plus upgrades.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    // While true the joystick is ignored and the paramedic stands (the tutorial holds it).
    bool StopMovement() const { return _stopMovement; }
    void SetStopMovement(bool stop) { _stopMovement = stop; }

    // Scene data: the joystick; none means the paramedic never walks on its own.
    void SetInput(TouchInput* input) { _input = input; }
    TouchInput* Input() const { return _input; }

    // The wanted direction read this frame: (x, 0, z), unit length or zero.
    Kiln::Vector3 Direction() const { return _direction; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    TouchInput* _input = nullptr;
    RigidbodyMover* _rigidbodyMover = nullptr;
    Kiln::Vector3 _direction { 0.0f };
    Kiln::Quaternion _rotation = Kiln::Math::Identity();
    float _speed = 0.0f;
    bool _stopMovement = false;
};

} // namespace Orv::Wardhopper
