#include "ambulance/Ambulance.h"

#include "ambulance/CarMovement.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/Hospital.h"
#include "patients/Patient.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"
#include "time/Time.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Orv::Wardhopper {

namespace {
// Steps from `from` toward `to` by at most `maxDistance`, never past it.
Kiln::Vector3 MoveTowards(const Kiln::Vector3& from, const Kiln::Vector3& to, float maxDistance)
{
    const Kiln::Vector3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f)
        return to;
    return from + delta / distance * maxDistance;
}
} // namespace

Ambulance::Ambulance()
{
    // Upgrades raise the capacity a few times; room for more keeps loading from allocating.
    _patients.reserve(32);
}

void Ambulance::Awake()
{
    _carController = Object().GetComponent<CarMovement>();
    _receivingPoint = _ambulanceRecieverPoint;
    _hospitalShake = {};
}

void Ambulance::OnEnable()
{
    // The engine ended the transfer's routines when our object went off; nothing else would
    // ever move the patients still aboard or lift the slow-down.
    if (_findeHospital && _transferHospital && !_patients.empty()) {
        _walksStarted = false;
        _nextWalkStart = 0.0;
        StartRoutine(WaitCarStop(*_transferHospital));
    }
}

void Ambulance::AddPatient(Patient& patient)
{
    _patients.push_back(&patient);
    patient.Object().SetParent(_ambulanceRecieverPoint, true);
    patient.Transform().SetLocalPosition({ 0.0f, 0.0f, 0.0f });
    const int count = static_cast<int>(_patients.size());
    RecievedPatient.Raise(count);
    _currentPatientsAmount = count;
    // Loaded after the walks were handed out: it walks in after the others.
    if (_findeHospital && _walksStarted && _transferHospital) {
        const double now = Engine().Time().Now();
        const double start = std::max(now, _nextWalkStart);
        StartWalk(patient, *_transferHospital, static_cast<float>((start - now) / WalkStagger));
    }
}

bool Ambulance::CanÑontainMorePatients() const
{
    return static_cast<std::int64_t>(_patients.size()) < _patientsCapacity;
}

void Ambulance::OnTriggerEnter(Kiln::Collider& other)
{
    Hospital* hospital = other.Object().GetComponent<Hospital>();
    if (!hospital || _patients.empty() || _findeHospital)
        return;
    _findeHospital = true;
    AmbulanceReachedHospital.Raise();
    MovePatientToReciever(*hospital);
}

void Ambulance::OnTriggerExit(Kiln::Collider& other)
{
    if (other.Object().GetComponent<IPatientsReciever>())
        AmbulanceDistancedHospital.Raise();
}

void Ambulance::MovePatientToReciever(Hospital& hospital)
{
    if (_carMovement)
        _carMovement->SetSlowDown(true);
    DropPatient.Raise(0);
    _currentPatientsAmount = 0;
    _transferHospital = &hospital;
    _walksStarted = false;
    StartRoutine(WaitCarStop(hospital));
}

Kiln::Routine Ambulance::WaitCarStop(Hospital& hospital)
{
    co_await Kiln::WaitForSeconds { FirstWalkDelay };
    // All walks are handed out in this frame; each waits its turn before touching the list.
    const std::size_t count = _patients.size();
    for (std::size_t i = 0; i < count; ++i)
        StartWalk(*_patients[i], hospital, static_cast<float>(i));
    _walksStarted = true;
    _nextWalkStart = Engine().Time().Now() + WalkStagger * static_cast<double>(count);
}

void Ambulance::StartWalk(Patient& patient, Hospital& hospital, float waitTime)
{
    const double start = Engine().Time().Now() + WalkStagger * static_cast<double>(waitTime);
    _nextWalkStart = std::max(_nextWalkStart, start + WalkStagger);
    StartRoutine(TransferPatient(_patientPathPoint, patient, hospital, waitTime));
}

Kiln::Routine Ambulance::TransferPatient(
    Kiln::GameObject* patientPathPoint, Patient& patient, Hospital& hospital, float waitTime)
{
    co_await Kiln::WaitForSeconds { waitTime * WalkStagger };

    float timer = Kiln::Context::Current().Random().Range(MinWalkTime, MaxWalkTime);
    Kiln::GameObject* receivingPoint = hospital.ReceivingPoint();
    Kiln::Transform& walker = patient.Transform();
    // Worked out for the straight way; the way through the path point is longer, so a patient
    // often ends its walk short of the door.
    const float speed
        = receivingPoint ? glm::distance(walker.Position(), receivingPoint->Transform().Position()) / timer : 0.0f;
    Kiln::GameObject* target = patientPathPoint ? patientPathPoint : receivingPoint;
    while (timer >= 0.0f) {
        timer -= Engine().Time().SmoothDeltaTime();
        if (target) {
            walker.SetPosition(
                MoveTowards(walker.Position(), target->Transform().Position(), speed * Engine().Time().DeltaTime()));
            if (target == patientPathPoint
                && glm::distance(walker.Position(), patientPathPoint->Transform().Position()) == 0.0f)
                target = receivingPoint;
        }
        co_await Kiln::WaitOneFrame {};
    }

    hospital.AddPatient(patient);
    std::erase(_patients, &patient);
    ShakeHospital(hospital);
    if (_patients.empty()) {
        if (_carMovement)
            _carMovement->SetSlowDown(false);
        if (_spawner)
            _spawner->TrySpawnPatients(true);
        _findeHospital = false;
        _walksStarted = false;
        _transferHospital = nullptr;
    }
}

void Ambulance::ShakeHospital(Hospital& hospital)
{
    // A pulse still running is cut where it stands; the new one starts from that height.
    _hospitalShake.Kill(false);
    Kiln::Transform& building = hospital.Transform();
    _hospitalShake = Kiln::Tweens::Sequence(Engine().Tweens());
    _hospitalShake.Append(Kiln::Tweens::ScaleY(building, 1.25f, 0.2f));
    _hospitalShake.Append(Kiln::Tweens::ScaleY(building, 1.0f, 0.3f));
}

} // namespace Orv::Wardhopper
