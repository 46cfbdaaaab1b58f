#pragma once
// CharacterCarInteraction: switches the player between walking and driving, and offers the two
// on-screen buttons that do it.
//
// - The enter button is offered while the paramedic stands at the ambulance with empty hands:
//   when its contact with the car begins while CarIsUnEnterable is false, and when it has just
//   unloaded its whole stack into the ambulance. A pick-up wait or a stacked patient blocks the
//   offer (CarIsUnEnterable); an abandoned pick-up lifts the block without showing the button.
// - The exit button is offered while driving, except from the ambulance reaching the hospital
//   until it leaves the hospital's contact.
// - EnterCar hides the paramedic (its stack with it), moves the camera to the car, enables the
//   car's movement and raises CharacterEnterCar; ExitCar puts the paramedic at the ambulance's
//   first exit point, brings the camera back, disables the car's movement and raises
//   CharacterExitCar. The paramedic and the car are switched in the same call, so the joystick
//   never drives both in one frame.
// - Each switch happens only from the state it leaves: entering while driving and leaving while
//   walking do nothing, so a tap on the other button in the same frame (or a late one) cannot
//   switch twice. For the same reason no event shows a button that does not fit the state: the
//   end of a hand-over that finishes while driving shows no enter button, and leaving the
//   hospital while walking shows no exit button.
// Buttons are shown and hidden by switching their objects. Subscribed while enabled (the
// tutorial keeps this object off at first; off, it neither listens nor shows anything).
#include "event/Event.h"
#include "scene/Component.h"

namespace Kiln {
class BoxCollider;
class Image;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class CameraManager;
class Character;
class Patient;
class PatientsStacker;

class CharacterCarInteraction : public Kiln::Component {
public:
    // Raised at the end of EnterCar, after the car's movement is enabled.
    Kiln::Event<> CharacterEnterCar;
    // Raised at the end of ExitCar, after the car's movement is disabled.
    Kiln::Event<> CharacterExitCar;

    // The enter button's tap.
    void EnterCar();
    // The exit button's tap.
    void ExitCar();

    // True while the paramedic is busy with patients (a wait runs or a patient is stacked).
    bool CarIsUnEnterable() const { return _carIsUnEnterable; }
    // True from EnterCar to ExitCar.
    bool IsDriving() const { return _isDriving; }

    // Scene data.
    void SetCameraManager(CameraManager* manager) { _cameraManager = manager; }
    void SetCharacter(Character* character) { _character = character; }
    void SetCarTrigger(Kiln::BoxCollider* trigger) { _carTrigger = trigger; }
    void SetCarBackDoorTrigger(Kiln::BoxCollider* trigger) { _carBackDoorTrigger = trigger; }
    void SetAmbulance(Ambulance* ambulance) { _ambulance = ambulance; }
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetEnterCarButton(Kiln::Image* button) { _enterCarButton = button; }
    void SetExitCarButton(Kiln::Image* button) { _exitCarButton = button; }
    Kiln::Image* EnterCarButton() const { return _enterCarButton; }
    Kiln::Image* ExitCarButton() const { return _exitCarButton; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCharacterApproachedCar();
    void OnCharacterDistancedFromCar();
    void OnAmbulanceReachedHospital();
    void OnAmbulanceDistancedHospital();
    void DoorButtonHide();
    void CarIsEnterable();
    void DoorButtonShow();

    void SetButton(Kiln::Image* button, bool shown);
    void SetCarTriggers(bool on);

    CameraManager* _cameraManager = nullptr;
    Character* _character = nullptr;
    Kiln::BoxCollider* _carTrigger = nullptr;
    Kiln::BoxCollider* _carBackDoorTrigger = nullptr;
    Ambulance* _ambulance = nullptr;
    PatientsStacker* _stacker = nullptr;
    Kiln::Image* _enterCarButton = nullptr;
    Kiln::Image* _exitCarButton = nullptr;
    bool _carIsUnEnterable = false;
    bool _isDriving = false;
};

} // namespace Orv::Wardhopper
