#include "patients/PatientPool.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Orv::Wardhopper {

void PatientPool::Awake()
{
    const int kinds = _patientRepository ? static_cast<int>(_patientRepository->Patients.size()) : 0;
    _pools = ComponentPoolDictionary<PatientTypes, Patient>(kinds);
    _counts.clear();
    if (!_patientRepository)
        return;
    for (const PatientSO& patientSO : _patientRepository->Patients)
        CreatePool(patientSO);
    // Patients given back hang under the pool itself: room for all of them at once.
    Object().ReserveChildren(Object().Children().size()
        + static_cast<std::size_t>(kinds) * static_cast<std::size_t>(std::max(_patientsOfTypeAmount, 0)));
}

void PatientPool::CreatePool(const PatientSO& patientSO)
{
    Kiln::Scene& scene = Object().OwnerScene();
    // Made as a root at the world origin, then hung under the pool keeping that world place.
    Kiln::GameObject& container = scene.CreateObject(ToString(patientSO.Type) + "_Pool");
    container.SetParent(&Object(), true);
    // A later entry of the same kind replaces the earlier pool, whose patients stay idle unused.
    _counts[patientSO.Type] = Counts {};
    // The pool keeps this lambda for later shortages, so the entry and container it refers to must
    // outlive it. Add already runs it once per initial patient, which is why the counts are reset
    // first.
    _pools.Add(
        patientSO.Type, [this, &patientSO, &container] { return CreatePatient(patientSO, container); },
        _patientsOfTypeAmount);
    _counts[patientSO.Type].idle = _patientsOfTypeAmount;
}

Patient* PatientPool::CreatePatient(const PatientSO& patientSO, Kiln::GameObject& parent)
{
    Kiln::GameObject& copy = Object().OwnerScene().Instantiate(patientSO.PatientTemplate, &parent);
    Patient* patient = copy.GetComponent<Patient>();
    if (!patient)
        throw std::logic_error("PatientPool: template '" + patientSO.PatientTemplate.name + "' of "
            + ToString(patientSO.Type) + " has no Patient on its root");
    // The type set here is the key ReturnPatient looks up, so it must match the one the pool was
    // added under.
    patient->Init(patientSO.Value, patientSO.Type);
    ++_counts[patientSO.Type].made;
    return patient;
}

Patient& PatientPool::TakePatient(PatientTypes type)
{
    Patient* patient = _pools.Take(type);
    Counts& counts = _counts.at(type);
    // A patient made on demand was never idle. With 7 made at start and all out, the eighth take
    // raises made to 8 and leaves idle at 0.
    if (counts.idle > 0)
        --counts.idle;
    return *patient;
}

void PatientPool::ReturnPatient(Patient& patient)
{
    // Looked up first so an unknown kind throws before the patient is moved.
    Counts& counts = _counts.at(patient.Type());
    patient.Object().SetParent(&Object(), false);
    _pools.Return(patient.Type(), &patient);
    ++counts.idle;
}

int PatientPool::IdleCount(PatientTypes type) const
{
    auto it = _counts.find(type);
    return it == _counts.end() ? 0 : it->second.idle;
}

int PatientPool::MadeCount(PatientTypes type) const
{
    auto it = _counts.find(type);
    return it == _counts.end() ? 0 : it->second.made;
}

std::span<Patient* const> PatientPool::IdlePatients(PatientTypes type) const
{
    const ComponentPool<Patient>* pool = _pools.Find(type);
    return pool ? pool->Idle() : std::span<Patient* const> {};
}

} // namespace Orv::Wardhopper
