#pragma once
// PatientsStacker: the paramedic's stack of carried patients.
//
// Touching a lying patient (its collider entering the stacker's trigger) starts a pick-up wait
// of _stackWaitTime seconds, shown by a filling circle over the patient; staying until it ends
// stacks the patient on the paramedic's back. Touching an ambulance receive zone flies the whole
// stack, top first, to the receiver and hands it over when the flights end. Both the paramedic's
// capacity and the ambulance's gate a pick-up, tested when the wait starts.
//
// Overlaps are kept simple so a patient is never held twice and the stack never passes
// CharacterCapacity:
// - one pick-up wait at a time: a patient touched while a wait runs waits its turn; when the
//   running wait ends with its patient stacked, left or taken away, the next patient still in
//   contact is tried as if just touched (patients are remembered only while in contact);
// - leaving the patient being waited for cancels its wait; leaving any other patient does not;
// - a wait whose patient stops being pickable (switched off or its collider off, e.g. taken back
//   by its district) is cancelled as if the paramedic had left it;
// - one hand-over at a time: a receive zone touched while a hand-over runs is ignored; only the
//   patients that flew are handed over, and one stacked during the flights stays on the back
//   (brought down to the base when they end) for the next hand-over.
//
// All events are raised on the frame-loop thread, in subscription order, only with subscribers.
#include "event/Event.h"
#include "patients/IDistrictInteractor.h"
#include "patients/IUpgradable.h"
#include "routine/Routine.h"
#include "scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Kiln {
class Camera;
class GameObject;
class Image;
} // namespace Kiln

namespace Orv::Wardhopper {

class DistrictPatientSpawner;
class IPatientsReciever;
class Patient;

class PatientsStacker : public Kiln::Component, public IDistrictInteractor, public IUpgradable {
public:
    PatientsStacker();

    // A pick-up wait ran its full time; raised before the patient is placed on the stack.
    Kiln::Event<Patient&> StackedPatient;
    // Right after StackedPatient, for listeners that do not need the patient.
    Kiln::Event<> StackedPatientNotHandlePatient;
    // A pick-up wait has started (raised just before its first step).
    Kiln::Event<> FindPatient;
    // A hand-over of a non-empty stack has started, at the moment of contact.
    Kiln::Event<> DropPatient;
    // A hand-over has finished: every flown patient is the receiver's now.
    Kiln::Event<> DropLastPatient;
    // A running pick-up wait was cancelled.
    Kiln::Event<> RunAwayFromPatient;
    // A patient was touched while the ambulance cannot take more; no wait starts.
    Kiln::Event<> AmbulanceMaxCapacityReached;
    // After a patient is added, when the stack holds CharacterCapacity or more:
    // (_maxCapacityAnchor, _camera).
    Kiln::Event<Kiln::GameObject*, Kiln::Camera*> CharacterMaxCapacityReached;

    // The most patients the paramedic may carry; upgrades add to it.
    std::int32_t CharacterCapacity() const { return _characterCapacity; }
    void SetCharacterCapacity(std::int32_t capacity) { _characterCapacity = capacity; }

    // IDistrictInteractor: the stacker's own object (set on creation).
    Kiln::GameObject* ReceivingPoint() const override { return _receivingPoint; }
    // Room on the stack and, only then asked, in the ambulance.
    bool CanÑontainMorePatients() const override;

    // The stack, bottom first (during a hand-over the flying patients come first, in flight
    // order: top first; any stacked since follow them).
    std::span<Patient* const> Patients() const { return _patients; }
    bool IsWaiting() const { return static_cast<bool>(_stackWaitRoutine); }
    bool IsHandingOver() const { return _flyingCount > 0; }

    // Scene data.
    void SetAmbulance(IDistrictInteractor* ambulance) { _ambulance = ambulance; }
    void SetSpawner(DistrictPatientSpawner* spawner) { _spawner = spawner; }
    void SetStackStartPoint(Kiln::GameObject* point) { _stackStartPoint = point; }
    float StackWaitTime() const { return _stackWaitTime; }
    void SetStackWaitTime(float seconds) { _stackWaitTime = seconds; }
    void SetStackWaitBG(Kiln::Image* image) { _stackWaitBG = image; }
    void SetStackWaitFillCircle(Kiln::Image* image) { _stackWaitFillCircle = image; }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetMaxCapacityAnchor(Kiln::GameObject* anchor) { _maxCapacityAnchor = anchor; }

    // Seconds between the starts of two patients' flights, and each flight's length.
    static constexpr float FlightStagger = 0.35f;
    static constexpr float FlightDuration = 1.5f;
    // Height between two stacked patients, world units.
    static constexpr float StackStep = 1.5f;

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Kiln::Collider& other) override;
    void OnTriggerExit(Kiln::Collider& other) override;

private:
    void StackPatient(Patient& patient);
    Kiln::Routine WaitStackTime(Patient& patient);
    void CancelWait();
    void SetUIState(bool enabled);
    void SetPatientPositionInStack(Patient& patient);
    void PlaceInStack(Patient& patient, std::size_t height);
    void MovePatientToReciever(IPatientsReciever& reciever);
    void FinishHandOver(IPatientsReciever& reciever);
    void StackNextTouchedPatient();

    IDistrictInteractor* _ambulance = nullptr;
    DistrictPatientSpawner* _spawner = nullptr;
    Kiln::GameObject* _stackStartPoint = nullptr;
    float _stackWaitTime = 1.0f;
    Kiln::Image* _stackWaitBG = nullptr;
    Kiln::Image* _stackWaitFillCircle = nullptr;
    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _maxCapacityAnchor = nullptr;
    std::vector<Patient*> _patients;
    std::vector<Patient*> _handOverScratch;
    // Patients in contact with the stacker's trigger, in the order they were touched.
    std::vector<Patient*> _touchedPatients;
    Kiln::RoutineHandle _stackWaitRoutine;
    // The patient of the running wait; null when none runs.
    Patient* _waitingFor = nullptr;
    std::int32_t _characterCapacity = 1;
    Kiln::GameObject* _receivingPoint = nullptr;
    // The first _flyingCount patients of _patients are in the running hand-over; 0 when none runs.
    std::size_t _flyingCount = 0;
};

} // namespace Orv::Wardhopper
