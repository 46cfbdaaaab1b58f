#include "feedback/Tutorial.h"

#include "ambulance/CarMovement.h"
#include "ambulance/CharacterCarInteraction.h"
#include "character/CameraManager.h"
#include "character/CharacterMovement.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "districts/DistrictPatientSpawner.h"
#include "feedback/ITutorialMarkers.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "tween/Tweens.h"

namespace Orv::Wardhopper {

Tutorial::Tutorial()
    : _tutorialStatePrefsKey(CompleteKey)
{
}

void Tutorial::SaveTutorialState(bool isComplete) const
{
    Kiln::Context::Current().Settings().SetInt(_tutorialStatePrefsKey, isComplete ? 1 : 0);
}

bool Tutorial::LoadTutorialState() const
{
    return Kiln::Context::Current().Settings().GetInt(_tutorialStatePrefsKey, 0) != 0;
}

void Tutorial::Awake()
{
    _complete = Kiln::Context::Current().Settings().GetInt(_tutorialStatePrefsKey, 0) != 0;
    if (_complete) {
        _stage = Stage::Complete;
        return;
    }
    // The ambulance cannot be entered before the first pick-up has been shown the way to it.
    if (_carInteractions)
        _carInteractions->Object().SetActive(false);
}

void Tutorial::OnEnable()
{
    if (_complete)
        return;
    // Nothing unsubscribes on disable; each handler drops itself when it runs. Dropping first
    // keeps a re-enabled tutorial at one subscription each.
    if (_stacker && _stage < Stage::AmbulanceFlight && !_pickUpPending) {
        _stacker->StackedPatient.Unsubscribe(this, &Tutorial::OnFirstPatientStacked);
        _stacker->StackedPatient.Subscribe(this, &Tutorial::OnFirstPatientStacked);
    }
    if (_carInteractions && _stage < Stage::HospitalFlight) {
        _carInteractions->CharacterEnterCar.Unsubscribe(this, &Tutorial::OnFirstEntry);
        _carInteractions->CharacterEnterCar.Subscribe(this, &Tutorial::OnFirstEntry);
    }
}

void Tutorial::Start()
{
    if (_complete) {
        if (_StartDistrict)
            _StartDistrict->TrySpawnPatients(true);
        return;
    }
    ShowFirstPatient();
}

void Tutorial::ShowFirstPatient()
{
    _stage = Stage::FirstPatientFlight;
    if (_pool && _tutorialPatientPivot) {
        _firstPatient = &_pool->TakePatient(PatientTypes::CommonPatient);
        _firstPatient->Transform().SetPosition(_tutorialPatientPivot->Transform().Position());
        // A pooled patient may come back from an earlier carry with its collider off.
        _firstPatient->TurnOnPatientCollider();
    }
    if (_charMovement)
        _charMovement->SetStopMovement(true);
    Fly(_firstPatientCameraPivot, FirstPatientFlyTime, &Tutorial::ShowPatientMarker, _characterCameraPivot,
        BackToCharacterTime, &Tutorial::EndFirstPatientFlight);
}

void Tutorial::EndFirstPatientFlight()
{
    if (_charMovement)
        _charMovement->SetStopMovement(false);
    _stage = Stage::WaitingForPickUp;
    if (_pickUpPending) {
        _pickUpPending = false;
        ShowAmbulance();
    }
}

void Tutorial::OnFirstPatientStacked(Patient&)
{
    _stacker->StackedPatient.Unsubscribe(this, &Tutorial::OnFirstPatientStacked);
    // The patient lies within reach of where the paramedic stands still, so it can be picked up
    // while the first flight is in the air: the ambulance is shown once that flight is over.
    if (_stage == Stage::FirstPatientFlight) {
        _pickUpPending = true;
        return;
    }
    ShowAmbulance();
}

void Tutorial::ShowAmbulance()
{
    _stage = Stage::AmbulanceFlight;
    if (_charMovement)
        _charMovement->SetStopMovement(true);
    Fly(_tutorialAmbulanceCameraPivot, AmbulanceFlyTime, &Tutorial::ShowAmbulanceMarker, _characterCameraPivot,
        BackToCharacterTime, &Tutorial::EndAmbulanceFlight);
}

void Tutorial::EndAmbulanceFlight()
{
    if (_charMovement)
        _charMovement->SetStopMovement(false);
    _stage = Stage::WaitingForEntry;
    if (_carInteractions)
        _carInteractions->Object().SetActive(true);
}

void Tutorial::OnFirstEntry()
{
    _carInteractions->CharacterEnterCar.Unsubscribe(this, &Tutorial::OnFirstEntry);
    ShowHospital();
}

void Tutorial::ShowHospital()
{
    _stage = Stage::HospitalFlight;
    if (_carMovement)
        _carMovement->SetSlowDown(true);
    Fly(_hospitalCameraPivot, HospitalFlyTime, &Tutorial::ShowHospitalMarker, _ambulanceCameraPivot,
        BackToAmbulanceTime, &Tutorial::EndHospitalFlight);
}

void Tutorial::EndHospitalFlight()
{
    if (_carMovement)
        _carMovement->SetSlowDown(false);
    if (_StartDistrict)
        _StartDistrict->Object().SetActive(true);
    _complete = true;
    _stage = Stage::Complete;
    // The one write of the tutorial: whatever ended the run before this point left nothing stored.
    Kiln::Context::Current().Settings().SetInt(_tutorialStatePrefsKey, 1);
}

void Tutorial::ShowPatientMarker()
{
    if (_markers && _firstPatient)
        _markers->ShowPatientMarker(*_firstPatient);
}

void Tutorial::ShowAmbulanceMarker()
{
    if (_markers)
        _markers->CreateAmbulanceMarker(true);
}

void Tutorial::ShowHospitalMarker()
{
    if (_markers)
        _markers->CreateHospitalMarker(true);
}

void Tutorial::Fly(Kiln::GameObject* sight, float flyTime, void (Tutorial::*arrived)(), Kiln::GameObject* home,
    float backTime, void (Tutorial::*landed)())
{
    if (!_camera || !sight || !home) {
        // Nothing to fly: the step still shows its marker and lets go at once.
        (this->*arrived)();
        (this->*landed)();
        return;
    }
    if (_cameraRig)
        _cameraRig->HoldCamera();
    Kiln::Transform& camera = _camera->Object().Transform();
    const Kiln::Vector3 sightPosition = sight->Transform().Position();
    const Kiln::Vector3 homePosition = home->Transform().Position();
    _flight = Kiln::Tweens::Sequence(Engine().Tweens())
                  .Append(Kiln::Tweens::Move(camera, sightPosition, flyTime))
                  .AppendCallback([this, arrived] { (this->*arrived)(); })
                  .AppendInterval(LookTime)
                  .Append(Kiln::Tweens::Move(camera, homePosition, backTime))
                  .OnComplete([this, landed] {
                      // The camera is back where the rig holds it (its pivot may have crept on
                      // meanwhile: the rig puts it exactly on the pivot).
                      if (_cameraRig)
                          _cameraRig->ReleaseCamera();
                      (this->*landed)();
                  });
}

} // namespace Orv::Wardhopper
