#include "ambulance/CharacterCarInteraction.h"

#include "ambulance/Ambulance.h"
#include "ambulance/CarMovement.h"
#include "character/CameraManager.h"
#include "character/Character.h"
#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "ui/Image.h"

namespace Orv::Wardhopper {

namespace {
// Character sits on the paramedic's car sensor, a child of the paramedic: the paramedic is the
// object of the body the sensor moves with.
Kiln::GameObject* ParamedicOf(Character* character)
{
    if (!character)
        return nullptr;
    if (Kiln::Rigidbody* body = character->Object().GetComponentInParent<Kiln::Rigidbody>())
        return &body->Object();
    return &character->Object();
}
} // namespace

void CharacterCarInteraction::OnEnable()
{
    if (_character) {
        _character->ApproachedCar.Subscribe(this, &CharacterCarInteraction::OnCharacterApproachedCar);
        _character->DistancedFromCar.Subscribe(this, &CharacterCarInteraction::OnCharacterDistancedFromCar);
    }
    if (_ambulance) {
        _ambulance->AmbulanceReachedHospital.Subscribe(this, &CharacterCarInteraction::OnAmbulanceReachedHospital);
        _ambulance->AmbulanceDistancedHospital.Subscribe(this, &CharacterCarInteraction::OnAmbulanceDistancedHospital);
    }
    if (_stacker) {
        _stacker->FindPatient.Subscribe(this, &CharacterCarInteraction::DoorButtonHide);
        _stacker->RunAwayFromPatient.Subscribe(this, &CharacterCarInteraction::CarIsEnterable);
        _stacker->StackedPatientNotHandlePatient.Subscribe(this, &CharacterCarInteraction::DoorButtonHide);
        _stacker->DropLastPatient.Subscribe(this, &CharacterCarInteraction::DoorButtonShow);
    }
}

void CharacterCarInteraction::OnDisable()
{
    if (_character) {
        _character->ApproachedCar.Unsubscribe(this, &CharacterCarInteraction::OnCharacterApproachedCar);
        _character->DistancedFromCar.Unsubscribe(this, &CharacterCarInteraction::OnCharacterDistancedFromCar);
    }
    if (_ambulance) {
        _ambulance->AmbulanceReachedHospital.Unsubscribe(this, &CharacterCarInteraction::OnAmbulanceReachedHospital);
        _ambulance->AmbulanceDistancedHospital.Unsubscribe(
            this, &CharacterCarInteraction::OnAmbulanceDistancedHospital);
    }
    if (_stacker) {
        _stacker->FindPatient.Unsubscribe(this, &CharacterCarInteraction::DoorButtonHide);
        _stacker->RunAwayFromPatient.Unsubscribe(this, &CharacterCarInteraction::CarIsEnterable);
        _stacker->StackedPatientNotHandlePatient.Unsubscribe(this, &CharacterCarInteraction::DoorButtonHide);
        _stacker->DropLastPatient.Unsubscribe(this, &CharacterCarInteraction::DoorButtonShow);
    }
}

void CharacterCarInteraction::EnterCar()
{
    if (_isDriving)
        return;
    _isDriving = true;
    // Everything under the paramedic goes with it, the carried stack included; the stacker's
    // list is left as it is.
    if (Kiln::GameObject* paramedic = ParamedicOf(_character))
        paramedic->SetActive(false);
    SetButton(_enterCarButton, false);
    SetCarTriggers(false);
    if (_cameraManager && _ambulance)
        _cameraManager->AttachCameraToCar(_ambulance->CarCameraPivot());
    SetButton(_exitCarButton, true);
    if (_ambulance && _ambulance->CarController())
        _ambulance->CarController()->SetEnabled(true);
    CharacterEnterCar.Raise();
}

void CharacterCarInteraction::ExitCar()
{
    if (!_isDriving)
        return;
    _isDriving = false;
    Kiln::GameObject* paramedic = ParamedicOf(_character);
    // Only the first exit point is used; the paramedic keeps its rotation.
    if (paramedic && _ambulance && !_ambulance->CharacterExitPoints().empty()
        && _ambulance->CharacterExitPoints().front())
        paramedic->Transform().SetPosition(_ambulance->CharacterExitPoints().front()->Transform().Position());
    if (_cameraManager)
        _cameraManager->AttachCameraToCharacter();
    if (paramedic)
        paramedic->SetActive(true);
    SetCarTriggers(true);
    SetButton(_exitCarButton, false);
    // The car's body keeps its last velocity and is left to the physics engine.
    if (_ambulance && _ambulance->CarController())
        _ambulance->CarController()->SetEnabled(false);
    CharacterExitCar.Raise();
}

void CharacterCarInteraction::OnCharacterApproachedCar()
{
    if (!_carIsUnEnterable && !_isDriving)
        SetButton(_enterCarButton, true);
}

void CharacterCarInteraction::OnCharacterDistancedFromCar()
{
    SetButton(_enterCarButton, false);
}

void CharacterCarInteraction::OnAmbulanceReachedHospital()
{
    SetButton(_exitCarButton, false);
}

void CharacterCarInteraction::OnAmbulanceDistancedHospital()
{
    // Walking, there is nothing to get out of: the next EnterCar shows the button.
    if (_isDriving)
        SetButton(_exitCarButton, true);
}

void CharacterCarInteraction::DoorButtonHide()
{
    _carIsUnEnterable = true;
    SetButton(_enterCarButton, false);
}

void CharacterCarInteraction::CarIsEnterable()
{
    _carIsUnEnterable = false;
}

void CharacterCarInteraction::DoorButtonShow()
{
    _carIsUnEnterable = false;
    // A hand-over can end after the paramedic got in; the paramedic is then already in the car.
    if (!_isDriving)
        SetButton(_enterCarButton, true);
}

void CharacterCarInteraction::SetButton(Kiln::Image* button, bool shown)
{
    if (button)
        button->Object().SetActive(shown);
}

void CharacterCarInteraction::SetCarTriggers(bool on)
{
    if (_carTrigger)
        _carTrigger->SetEnabled(on);
    if (_carBackDoorTrigger)
        _carBackDoorTrigger->SetEnabled(on);
}

} // namespace Orv::Wardhopper
