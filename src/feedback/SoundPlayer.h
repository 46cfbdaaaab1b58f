#pragma once
// SoundPlayer: the sounds of play. It follows the paramedic's stack (a patient picked up, the
// stack full, the stack handed into the ambulance), the money store (a credit, a payment for a
// purchase), the hospital's level-ups, the coins landing on the money counter and the ambulance's
// back doors, and asks for the matching sound through Sounds::Play (which honours the sound
// switch). Button taps are asked for by the buttons themselves.
//
// The doors raise no event of their own: the player looks at them after the frame's updates and
// sounds each swing, open or shut, once. Sources left unset are skipped. The bank of sounds is
// prepared on creation, so nothing is synthesized during play. Subscribed only while enabled.
#include "scene/Component.h"

namespace Kiln {
class Camera;
class GameObject;
} // namespace Kiln

namespace Orv::Wardhopper {

class AmbulanceDoorAnimator;
class FlyMoneyView;
class Hospital;
class PatientsStacker;

class SoundPlayer : public Kiln::Component {
public:
    // Scene data.
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetMoneyView(FlyMoneyView* view) { _moneyView = view; }
    void SetDoors(AmbulanceDoorAnimator* doors) { _doors = doors; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PickUp();
    void StackFull(Kiln::GameObject* anchor, Kiln::Camera* camera);
    void Load();
    void Payment(int added);
    void Purchase(int paid);
    void LevelUp();
    void CoinLanded();

    PatientsStacker* _stacker = nullptr;
    Hospital* _hospital = nullptr;
    FlyMoneyView* _moneyView = nullptr;
    AmbulanceDoorAnimator* _doors = nullptr;
    // The doors as last seen; taken afresh when enabled, so waking up makes no sound.
    bool _doorsOpen = false;
};

} // namespace Orv::Wardhopper
