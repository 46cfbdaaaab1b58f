#include "patients/PatientsStacker.h"

#include "core/Engine.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/IPatientsReciever.h"
#include "patients/Patient.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"
#include "routine/RoutineScheduler.h"
#include "scene/GameObject.h"
#include "time/Time.h"
#include "tween/Tweens.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <algorithm>

namespace Orv::Wardhopper {

namespace {
// A patient can still be picked up while it lies switched on with its contact volume on. Once
// its district takes it back (switched off) or something else turned its collider off, it is no
// longer ours to take, even if its leaving was never reported as a contact end.
bool IsPickable(const Patient& patient)
{
    const Kiln::BoxCollider* collider = patient.Collider();
    return patient.Object().ActiveInHierarchy() && (!collider || collider->IsRunning());
}
} // namespace

PatientsStacker::PatientsStacker()
{
    // Capacity grows with upgrades; room for far more than the game sells keeps pick-ups from
    // allocating during play.
    _patients.reserve(32);
    _handOverScratch.reserve(32);
    _touchedPatients.reserve(32);
}

void PatientsStacker::Awake()
{
    _receivingPoint = &Object();
}

void PatientsStacker::OnDisable()
{
    // The engine ends the wait's routine when our object goes off; the indicator must go too,
    // and a stale handle must not block later pick-ups. No event: this happens when the scene
    // goes away or the paramedic is taken out of play, not because a patient was left.
    if (_stackWaitRoutine) {
        StopRoutine(_stackWaitRoutine);
        _stackWaitRoutine = {};
        _waitingFor = nullptr;
        SetUIState(false);
    }
    // Switched off, our trigger reports no ends; whatever we touch when back on is reported anew.
    _touchedPatients.clear();
}

bool PatientsStacker::CanÑontainMorePatients() const
{
    if (static_cast<std::int64_t>(_patients.size()) >= _characterCapacity)
        return false;
    return !_ambulance || _ambulance->CanÑontainMorePatients();
}

void PatientsStacker::OnTriggerEnter(Kiln::Collider& other)
{
    Kiln::GameObject& visitor = other.Object();
    if (Patient* patient = visitor.GetComponent<Patient>()) {
        if (std::find(_touchedPatients.begin(), _touchedPatients.end(), patient) == _touchedPatients.end())
            _touchedPatients.push_back(patient);
        StackPatient(*patient);
    }
    if (AmbulanceRecieveZone* zone = visitor.GetComponent<AmbulanceRecieveZone>())
        if (IPatientsReciever* ambulance = zone->Ambulance())
            MovePatientToReciever(*ambulance);
}

void PatientsStacker::OnTriggerExit(Kiln::Collider& other)
{
    Patient* patient = other.Object().GetComponent<Patient>();
    if (patient)
        std::erase(_touchedPatients, patient);
    // Only leaving the patient being waited for cancels the wait: stepping off another one
    // while still standing on it must not cost it its pick-up.
    if (patient && _stackWaitRoutine && patient == _waitingFor) {
        StopRoutine(_stackWaitRoutine);
        CancelWait();
        StackNextTouchedPatient();
    }
}

void PatientsStacker::StackPatient(Patient& patient)
{
    if (_ambulance && !_ambulance->CanÑontainMorePatients()) {
        AmbulanceMaxCapacityReached.Raise();
        return;
    }
    // One wait at a time: a second one could complete as well and push the stack past its
    // capacity, and could not be cancelled by leaving.
    if (_stackWaitRoutine)
        return;
    if (static_cast<std::int64_t>(_patients.size()) >= _characterCapacity)
        return;
    FindPatient.Raise();
    _waitingFor = &patient;
    const Kiln::RoutineHandle handle = StartRoutine(WaitStackTime(patient));
    // A wait that ended within its first step (no wait time) must not leave a handle behind.
    if (Engine().Routines().IsRunning(handle))
        _stackWaitRoutine = handle;
}

Kiln::Routine PatientsStacker::WaitStackTime(Patient& patient)
{
    float elapsed = 0.0f;
    _stackWaitFillCircle->SetFillAmount(0.0f);
    SetUIState(true);
    while (elapsed < _stackWaitTime) {
        if (!IsPickable(patient)) {
            CancelWait();
            StackNextTouchedPatient();
            co_return;
        }
        const Kiln::Vector3 screen = _camera->WorldToScreenPoint(patient.Transform().Position());
        const Kiln::Vector2 onScreen { screen.x, screen.y };
        if (Kiln::UiRect* rect = _stackWaitBG->Rect())
            rect->SetScreenPosition(onScreen);
        if (Kiln::UiRect* rect = _stackWaitFillCircle->Rect())
            rect->SetScreenPosition(onScreen);
        // Seconds, not a fraction of the wait: the circle fills once per second and the image
        // clamps it at full.
        _stackWaitFillCircle->SetFillAmount(elapsed);
        elapsed += Engine().Time().DeltaTime();
        co_await Kiln::WaitOneFrame {};
    }
    if (!IsPickable(patient)) {
        CancelWait();
        StackNextTouchedPatient();
        co_return;
    }
    patient.PlaybabyPoseAnim();
    patient.TurnOffPatientCollider();
    _stackWaitRoutine = {};
    _waitingFor = nullptr;
    SetUIState(false);
    StackedPatient.Raise(patient);
    StackedPatientNotHandlePatient.Raise();
    SetPatientPositionInStack(patient);
    _patients.push_back(&patient);
    // Its collider is off now, so no contact end will come for it.
    std::erase(_touchedPatients, &patient);
    if (static_cast<std::int64_t>(_patients.size()) >= _characterCapacity)
        CharacterMaxCapacityReached.Raise(_maxCapacityAnchor, _camera);
    StackNextTouchedPatient();
}

void PatientsStacker::StackNextTouchedPatient()
{
    // A patient touched while this wait ran was turned away only because one wait runs at a
    // time; it is tried now as if touched again. Patients no longer pickable (taken back, or
    // carried) reported no contact end and are forgotten here.
    // Tried only when a wait could start: a full carrier was announced when it was touched.
    std::erase_if(_touchedPatients, [](const Patient* touched) { return !IsPickable(*touched); });
    if (!_touchedPatients.empty() && CanÑontainMorePatients())
        StackPatient(*_touchedPatients.front());
}

void PatientsStacker::CancelWait()
{
    _stackWaitRoutine = {};
    _waitingFor = nullptr;
    RunAwayFromPatient.Raise();
    SetUIState(false);
}

void PatientsStacker::SetUIState(bool enabled)
{
    if (_stackWaitBG)
        _stackWaitBG->Object().SetActive(enabled);
    if (_stackWaitFillCircle)
        _stackWaitFillCircle->Object().SetActive(enabled);
}

void PatientsStacker::SetPatientPositionInStack(Patient& patient)
{
    patient.Object().SetParent(_stackStartPoint, true);
    // On top of everything on the back, the patients still waiting for their flight included.
    PlaceInStack(patient, _patients.size());
}

void PatientsStacker::PlaceInStack(Patient& patient, std::size_t height)
{
    Kiln::Transform& transform = patient.Transform();
    // Straight up in world space from the base, whatever the base's tilt.
    const float up = StackStep * static_cast<float>(height);
    transform.SetPosition(_stackStartPoint->Transform().Position() + Kiln::Vector3 { 0.0f, up, 0.0f });
    transform.SetLocalRotation(Kiln::Math::Euler(0.0f, 90.0f, 0.0f));
}

void PatientsStacker::MovePatientToReciever(IPatientsReciever& reciever)
{
    // One hand-over at a time: a second one over the same list would reverse it again and
    // announce a drop that never comes.
    if (_flyingCount > 0 || _patients.empty())
        return;
    Kiln::SequenceHandle sequence = Kiln::Tweens::Sequence(Engine().Tweens());
    _flyingCount = _patients.size();
    DropPatient.Raise();
    std::reverse(_patients.begin(), _patients.end());
    const Kiln::Vector3 target = reciever.ReceivingPoint()->Transform().Position();
    for (std::size_t i = 0; i < _flyingCount; ++i) {
        // The patients stay children of the stack base; the tween writes their world position.
        Kiln::TweenHandle flight = Kiln::Tweens::Move(_patients[i]->Transform(), target, FlightDuration);
        sequence.Insert(FlightStagger * static_cast<float>(i), flight);
    }
    IPatientsReciever* receiver = &reciever;
    sequence.BindTo(Object()).OnComplete([this, receiver] { FinishHandOver(*receiver); });
}

void PatientsStacker::FinishHandOver(IPatientsReciever& reciever)
{
    // The receiver may react to each patient at once; walk a list of our own so nothing it
    // does can change the one being walked.
    // Only the patients that flew are handed over; any stacked during the flights stay ours.
    const auto flown = _patients.begin() + static_cast<std::ptrdiff_t>(_flyingCount);
    _handOverScratch.assign(_patients.begin(), flown);
    _patients.erase(_patients.begin(), flown);
    _flyingCount = 0;
    // They were stacked above the flying ones: bring them down to the base.
    for (std::size_t i = 0; i < _patients.size(); ++i)
        PlaceInStack(*_patients[i], i);
    for (Patient* patient : _handOverScratch)
        reciever.AddPatient(*patient);
    _handOverScratch.clear();
    DropLastPatient.Raise();
}

} // namespace Orv::Wardhopper
