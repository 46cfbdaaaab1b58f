#pragma once
// AmbulanceDoorAnimator: swings the ambulance's back doors through the animator states
// "OpenDoor" and "CloseDoor" of its own object.
//
// The doors open as soon as the paramedic starts to pick up a patient anywhere, and when a
// hospital transfer begins; they close when the paramedic's whole stack has gone in, and when
// the ambulance leaves the hospital. Opening open doors does nothing; closing always plays
// "CloseDoor" (playing the state already playing leaves it running).
#include "scene/Component.h"

namespace Kiln {
class Animator;
class GameObject;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class PatientsStacker;

class AmbulanceDoorAnimator : public Kiln::Component {
public:
    static constexpr const char* OpenDoorState = "OpenDoor";
    static constexpr const char* CloseDoorState = "CloseDoor";

    void OpenDoors();
    void CloseDoors();
    bool IsOpen() const { return _isOpen; }

    // Scene data. The doors move only through the animator's states.
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetAmbulance(Ambulance* ambulance) { _ambulance = ambulance; }
    void SetLeftDoor(Kiln::GameObject* door) { _leftDoor = door; }
    void SetRightDoor(Kiln::GameObject* door) { _rightDoor = door; }
    Kiln::GameObject* LeftDoor() const { return _leftDoor; }
    Kiln::GameObject* RightDoor() const { return _rightDoor; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    PatientsStacker* _stacker = nullptr;
    Ambulance* _ambulance = nullptr;
    Kiln::GameObject* _leftDoor = nullptr;
    Kiln::GameObject* _rightDoor = nullptr;
    Kiln::Animator* _animator = nullptr;
    bool _isOpen = false;
};

} // namespace Orv::Wardhopper
