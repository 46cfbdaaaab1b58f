#pragma once
// Ambulance: the drivable patient store. It receives patients only from the paramedic's stacker
// (AddPatient parks them at the receiving point), and when it touches the hospital while loaded it
// runs the hospital transfer: the car is slowed to a stop and, from 0.7 s after arrival, the
// patients walk one by one (1.3 s apart, each walk 1.1 to 1.5 s) via the path point into the
// hospital, which pays for each. The transfer ends when the last patient has gone in: the
// slow-down is lifted, the linked district is asked to refill and the hospital can be reached
// again.
//
// A transfer always completes: a patient loaded while the walks are already under way walks in
// too, 1.3 s after the last walk scheduled before it (or at once if that one has started long
// ago), so no patient is ever left in the list without a walk that will take it in. Switching
// the ambulance off ends its walks with it; switched on again mid-transfer, it starts the
// transfer of the patients still aboard over (0.7 s, then 1.3 s apart).
//
// As a carrier (IDistrictInteractor) its only part in a district is to let it lay patients.
// Events are raised on the frame-loop thread, in subscription order.
#include "event/Event.h"
#include "patients/IDistrictInteractor.h"
#include "patients/IPatientsReciever.h"
#include "patients/IUpgradable.h"
#include "routine/Routine.h"
#include "scene/Component.h"
#include "tween/SequenceHandle.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Kiln {
class GameObject;
}

namespace Orv::Wardhopper {

class CarMovement;
class DistrictPatientSpawner;
class Hospital;
class Patient;

class Ambulance : public Kiln::Component, public IPatientsReciever, public IDistrictInteractor, public IUpgradable {
public:
    Ambulance();

    // A hospital transfer begins (before the car is slowed).
    Kiln::Event<> AmbulanceReachedHospital;
    // A trigger contact with a receiver (the hospital) ended, whether or not a transfer ran.
    Kiln::Event<> AmbulanceDistancedHospital;
    // A patient was loaded; the argument is the number now in the ambulance.
    Kiln::Event<int> RecievedPatient;
    // A hospital transfer begins, right after AmbulanceReachedHospital; the argument is always 0.
    Kiln::Event<int> DropPatient;

    // IPatientsReciever: appends the patient and parks it on the receiving point, keeping its
    // world rotation. No capacity check: a hand-over gives the whole stack.
    void AddPatient(Patient& patient) override;
    // IDistrictInteractor: fewer patients than PatientsCapacity.
    bool CanÑontainMorePatients() const override;
    // Both interfaces: the point inside the ambulance where loaded patients sit (set on creation).
    Kiln::GameObject* ReceivingPoint() const override { return _receivingPoint; }

    // How many patients fit: the scene's base value plus upgrades.
    std::int32_t PatientsCapacity() const { return _patientsCapacity; }
    void SetPatientsCapacity(std::int32_t capacity) { _patientsCapacity = capacity; }
    // Patients as last reported: the list size after each load, 0 from the start of a transfer.
    std::int32_t CurrentPatientsAmount() const { return _currentPatientsAmount; }
    // Camera mount while driving.
    Kiln::GameObject* CarCameraPivot() const { return _carCameraPivot; }
    void SetCarCameraPivot(Kiln::GameObject* pivot) { _carCameraPivot = pivot; }
    // Where the paramedic reappears on getting out; the first is used.
    std::span<Kiln::GameObject* const> CharacterExitPoints() const { return _characterExitPoints; }
    void SetCharacterExitPoints(std::vector<Kiln::GameObject*> points) { _characterExitPoints = std::move(points); }
    // The CarMovement on the ambulance's own object (looked up on creation).
    CarMovement* CarController() const { return _carController; }

    // Loaded patients in loading order, and whether a hospital transfer is under way.
    std::span<Patient* const> Patients() const { return _patients; }
    bool IsTransferring() const { return _findeHospital; }

    // Scene data.
    void SetSpawner(DistrictPatientSpawner* spawner) { _spawner = spawner; }
    void SetCarMovement(CarMovement* movement) { _carMovement = movement; }
    void SetPatientPathPoint(Kiln::GameObject* point) { _patientPathPoint = point; }
    void SetAmbulanceRecieverPoint(Kiln::GameObject* point) { _ambulanceRecieverPoint = point; }

    // Seconds from reaching the hospital to the first walk, between two walks' starts, and the
    // range of one walk's length.
    static constexpr float FirstWalkDelay = 0.7f;
    static constexpr float WalkStagger = 1.3f;
    static constexpr float MinWalkTime = 1.1f;
    static constexpr float MaxWalkTime = 1.5f;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(Kiln::Collider& other) override;
    void OnTriggerExit(Kiln::Collider& other) override;

private:
    void MovePatientToReciever(Hospital& hospital);
    Kiln::Routine WaitCarStop(Hospital& hospital);
    // Walks one patient in after waitTime x WalkStagger seconds.
    Kiln::Routine TransferPatient(
        Kiln::GameObject* patientPathPoint, Patient& patient, Hospital& hospital, float waitTime);
    void StartWalk(Patient& patient, Hospital& hospital, float waitTime);
    void ShakeHospital(Hospital& hospital);

    DistrictPatientSpawner* _spawner = nullptr;
    CarMovement* _carMovement = nullptr;
    Kiln::GameObject* _patientPathPoint = nullptr;
    Kiln::GameObject* _ambulanceRecieverPoint = nullptr;
    std::vector<Patient*> _patients;
    bool _findeHospital = false;
    Kiln::SequenceHandle _hospitalShake;
    std::int32_t _patientsCapacity = 0;
    Kiln::GameObject* _carCameraPivot = nullptr;
    std::vector<Kiln::GameObject*> _characterExitPoints;
    CarMovement* _carController = nullptr;
    Kiln::GameObject* _receivingPoint = nullptr;
    std::int32_t _currentPatientsAmount = 0;
    // The transfer under way: its hospital, whether the walks have been handed out, and the game
    // time at which the next walk may start.
    Hospital* _transferHospital = nullptr;
    bool _walksStarted = false;
    double _nextWalkStart = 0.0;
};

} // namespace Orv::Wardhopper
