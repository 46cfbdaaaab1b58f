#pragma once
// Tutorial: leads a first-time player through three short camera flights.
//
// 1. On its first frame it lays a common patient at the tutorial's patient spot, holds the
//    paramedic still and flies the camera to show it (1.5 s, the patient's marker comes up as the
//    camera arrives, 0.3 s look, 0.7 s back): the paramedic may walk 2.5 s after the start.
// 2. At the first pick-up it holds the paramedic again and shows the ambulance (1.5 s, marker,
//    0.3 s, 0.7 s back); when the flight ends the paramedic may walk and the ambulance can be
//    entered (its interaction object is kept off until then).
// 3. At the first entry it holds the ambulance slow and shows the hospital (1.7 s, marker, 0.3 s,
//    0.9 s back onto the ambulance's view); when the flight ends the ambulance is let go, the
//    start district is switched on, Complete turns true and "IsTutorialComplete" is stored as 1.
// On a later run (a non-zero stored value) it only fills the start district on its first frame.
//
// - Only the end of the third flight writes the stored value, so a run closed at any earlier
//   moment leaves it absent and the next run starts again from the first flight.
// - While a flight runs it holds the camera rig (CameraManager::HoldCamera), so the tutorial is
//   the camera's only mover; when the flight ends the rig takes the camera back onto its current
//   pivot, which is where the flight's last leg aimed.
// - The steps run one at a time: a pick-up made while the first flight is still in the air starts
//   the second flight when the first one ends, so the paramedic is never let go mid-flight.
// - Each step runs once: its handler unsubscribes itself when it runs; later events are ignored.
// Flight targets are read from their pivots when the step starts; moves use the default curve.
#include "scene/Component.h"

#include "tween/SequenceHandle.h"
#include <span>

#include <string>
#include <string_view>

namespace Kiln {
class Camera;
class GameObject;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager;
class CarMovement;
class CharacterCarInteraction;
class CharacterMovement;
class DistrictPatientSpawner;
class ITutorialMarkers;
class Patient;
class PatientPool;
class PatientsStacker;

class Tutorial : public Kiln::Component {
public:
    // Stored-settings key of the tutorial's state: non-zero once it is complete.
    static constexpr std::string_view CompleteKey = "IsTutorialComplete";

    // Where the tutorial stands: one flight or one wait at a time, in this order.
    enum class Stage {
        NotStarted,
        FirstPatientFlight,
        WaitingForPickUp,
        AmbulanceFlight,
        WaitingForEntry,
        HospitalFlight,
        Complete,
    };

    // Seconds of each flight's legs.
    static constexpr float FirstPatientFlyTime = 1.5f;
    static constexpr float AmbulanceFlyTime = 1.5f;
    static constexpr float HospitalFlyTime = 1.7f;
    static constexpr float LookTime = 0.3f;
    static constexpr float BackToCharacterTime = 0.7f;
    static constexpr float BackToAmbulanceTime = 0.9f;

    Tutorial();

    // Whether the tutorial has been completed, on this run or an earlier one.
    bool Complete() const { return _complete; }
    Stage CurrentStage() const { return _stage; }
    // The patient laid for the first flight; null before it (and on runs that skip the tutorial).
    Patient* FirstPatient() const { return _firstPatient; }
    // The first patient while the tutorial holds it: laid out by the tutorial and not yet picked
    // up (it belongs to no district). Empty before and after.
    std::span<Patient* const> HeldPatient() const
    {
        const bool holding
            = _firstPatient && (_stage == Stage::FirstPatientFlight || _stage == Stage::WaitingForPickUp);
        return { &_firstPatient, holding ? 1u : 0u };
    }
    const std::string& TutorialStatePrefsKey() const { return _tutorialStatePrefsKey; }

    // Stores 1 or 0 under the key, and reads whether the stored value is non-zero.
    void SaveTutorialState(bool isComplete) const;
    bool LoadTutorialState() const;

    // Scene data.
    void SetCarInteractions(CharacterCarInteraction* interactions) { _carInteractions = interactions; }
    void SetStartDistrict(DistrictPatientSpawner* district) { _StartDistrict = district; }
    void SetMarkers(ITutorialMarkers* markers) { _markers = markers; }
    void SetCharMovement(CharacterMovement* movement) { _charMovement = movement; }
    void SetCarMovement(CarMovement* movement) { _carMovement = movement; }
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetPool(PatientPool* pool) { _pool = pool; }
    void SetCharacterCameraPivot(Kiln::GameObject* pivot) { _characterCameraPivot = pivot; }
    void SetFirstPatientCameraPivot(Kiln::GameObject* pivot) { _firstPatientCameraPivot = pivot; }
    void SetTutorialAmbulanceCameraPivot(Kiln::GameObject* pivot) { _tutorialAmbulanceCameraPivot = pivot; }
    void SetAmbulanceCameraPivot(Kiln::GameObject* pivot) { _ambulanceCameraPivot = pivot; }
    void SetHospitalCameraPivot(Kiln::GameObject* pivot) { _hospitalCameraPivot = pivot; }
    void SetTutorialPatientPivot(Kiln::GameObject* pivot) { _tutorialPatientPivot = pivot; }
    // The rig that otherwise moves the camera; held during each flight.
    void SetCameraRig(CameraManager* rig) { _cameraRig = rig; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void ShowFirstPatient();
    void OnFirstPatientStacked(Patient& patient);
    void ShowAmbulance();
    void OnFirstEntry();
    void ShowHospital();

    void EndFirstPatientFlight();
    void EndAmbulanceFlight();
    void EndHospitalFlight();

    // Camera to `sight` over `flyTime`, then `arrived`, a look, then to `home` over `backTime`;
    // `landed` when it is all over. Both targets are read now.
    void Fly(Kiln::GameObject* sight, float flyTime, void (Tutorial::*arrived)(), Kiln::GameObject* home,
        float backTime, void (Tutorial::*landed)());
    void ShowPatientMarker();
    void ShowAmbulanceMarker();
    void ShowHospitalMarker();

    CharacterCarInteraction* _carInteractions = nullptr;
    DistrictPatientSpawner* _StartDistrict = nullptr;
    ITutorialMarkers* _markers = nullptr;
    CharacterMovement* _charMovement = nullptr;
    CarMovement* _carMovement = nullptr;
    PatientsStacker* _stacker = nullptr;
    Kiln::Camera* _camera = nullptr;
    PatientPool* _pool = nullptr;
    Kiln::GameObject* _characterCameraPivot = nullptr;
    Kiln::GameObject* _firstPatientCameraPivot = nullptr;
    Kiln::GameObject* _tutorialAmbulanceCameraPivot = nullptr;
    Kiln::GameObject* _ambulanceCameraPivot = nullptr;
    Kiln::GameObject* _hospitalCameraPivot = nullptr;
    Kiln::GameObject* _tutorialPatientPivot = nullptr;
    std::string _tutorialStatePrefsKey;
    bool _complete = false;

    CameraManager* _cameraRig = nullptr;
    Stage _stage = Stage::NotStarted;
    Patient* _firstPatient = nullptr;
    // A pick-up heard while the first flight was still running: the second flight waits for it.
    bool _pickUpPending = false;
    Kiln::SequenceHandle _flight;
};

} // namespace Orv::Wardhopper
