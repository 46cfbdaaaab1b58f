/*
 * Lays patients in a district and takes them back, driven by events from its trigger volumes.
 * Awake gathers the volumes and spawn points, and OnEnable subscribes to what Awake found, so
 * Awake has to come first. Spawning, pick-up and despawning all work on the one list _patients,
 * and a new batch is laid only when it is empty. The _carrierInside flag links entrances to exits:
 * entering sets it, and the first exit volume crossed clears it.
 */
#include "districts/DistrictPatientSpawner.h"

#include "core/Context.h"
#include "districts/DespawnTrigger.h"
#include "districts/EnterDistrictDeterminer.h"
#include "districts/SpawnTrigger.h"
#include "log/Log.h"
#include "patients/IDistrictInteractor.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientSpawnPoint.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"

#include <algorithm>
#include <string>

namespace Orv::Wardhopper {

// The process-wide list, one per context. Spawners that outlive it (their engine destroyed after
// the context) are told it is gone so they do not reach back into it.
struct DistrictPatientSpawner::Registry {
    std::vector<DistrictPatientSpawner*> spawners;

    Registry() { spawners.reserve(16); }
    ~Registry()
    {
        for (DistrictPatientSpawner* spawner : spawners)
            spawner->_registry = nullptr;
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
};

DistrictPatientSpawner::~DistrictPatientSpawner()
{
    // Erasing keeps the order of the others, so the list stays in creation order.
    if (_registry)
        std::erase(_registry->spawners, this);
}

std::span<DistrictPatientSpawner* const> DistrictPatientSpawner::AllPatientSpawners()
{
    // The span looks straight into the registry's vector: creating or destroying a spawner can
    // invalidate it, so do not keep it.
    return Kiln::Context::Current().Get<Registry>().spawners;
}

int DistrictPatientSpawner::RandomBelow(int n)
{
    // ShuffleList uses the result as an index, so it has to stay below n.
    return Kiln::Context::Current().Random().Range(0, n);
}

void DistrictPatientSpawner::Awake()
{
    _registry = &Kiln::Context::Current().Get<Registry>();
    _registry->spawners.push_back(this);

    _spawnPoints.clear();
    Object().GetComponentsInChildren<PatientSpawnPoint>(_spawnPoints);
    _spawnTriggers.clear();
    Object().GetComponentsInChildren<SpawnTrigger>(_spawnTriggers);
    _despawnTriggers.clear();
    Object().GetComponentsInChildren<DespawnTrigger>(_despawnTriggers);
    _entrances.clear();
    // Several spawn volumes may follow the same entrance, and a volume may have none; the search
    // keeps each entrance once, so it is subscribed once.
    for (SpawnTrigger* trigger : _spawnTriggers)
        if (EnterDistrictDeterminer* entrance = trigger->EnterDeterminer();
            entrance && std::find(_entrances.begin(), _entrances.end(), entrance) == _entrances.end())
            _entrances.push_back(entrance);
    // A spawn never lays more than one patient per point, so this is all the room it needs.
    _patients.reserve(_spawnPoints.size());
    // Called for its warning alone: a district set to lay too many is logged at creation, not at
    // its first spawn.
    SpawnCount();
}

void DistrictPatientSpawner::OnEnable()
{
    // SetStacker only stores the pointer, so the stacker has to be set before this runs for its
    // pick-ups to be heard.
    if (_stacker)
        _stacker->StackedPatient.Subscribe(this, &DistrictPatientSpawner::RemoveStackedPatient);
    for (SpawnTrigger* trigger : _spawnTriggers)
        trigger->OnSpawnTriggerActivation.Subscribe(this, &DistrictPatientSpawner::SpawnPatients);
    for (DespawnTrigger* trigger : _despawnTriggers)
        trigger->OnDespawnTriggerActivation.Subscribe(this, &DistrictPatientSpawner::DespawnPatients);
    for (EnterDistrictDeterminer* entrance : _entrances)
        entrance->OnDistrictEnter.Subscribe(this, &DistrictPatientSpawner::OnDistrictEnter);
}

void DistrictPatientSpawner::OnDisable()
{
    if (_stacker)
        _stacker->StackedPatient.Unsubscribe(this, &DistrictPatientSpawner::RemoveStackedPatient);
    for (SpawnTrigger* trigger : _spawnTriggers)
        trigger->OnSpawnTriggerActivation.Unsubscribe(this, &DistrictPatientSpawner::SpawnPatients);
    for (DespawnTrigger* trigger : _despawnTriggers)
        trigger->OnDespawnTriggerActivation.Unsubscribe(this, &DistrictPatientSpawner::DespawnPatients);
    for (EnterDistrictDeterminer* entrance : _entrances)
        entrance->OnDistrictEnter.Unsubscribe(this, &DistrictPatientSpawner::OnDistrictEnter);
}

int DistrictPatientSpawner::SpawnCount()
{
    const int points = static_cast<int>(_spawnPoints.size());
    // With 3 points, an amount of 2 gives 2, a negative amount gives 0, and 5 falls through to the
    // warning and gives 3.
    if (_maxSpawnAmount <= points)
        return std::max(_maxSpawnAmount, 0);
    if (!_warnedSpawnAmount) {
        _warnedSpawnAmount = true;
        Kiln::Log::Warning("District '" + Object().Name() + "' is set to lay " + std::to_string(_maxSpawnAmount)
            + " patients but has only " + std::to_string(points) + " spawn points; it lays " + std::to_string(points));
    }
    return points;
}

void DistrictPatientSpawner::TrySpawnPatients(bool canContainMorePatients)
{
    if (!_patients.empty() || !canContainMorePatients)
        return;
    // Taking the first count points of a shuffled list puts no two patients on the same point. The
    // member list itself is reordered, so SpawnPoints() no longer follows the hierarchy after a
    // spawn.
    ShuffleList(_spawnPoints);
    const int count = SpawnCount();
    for (int i = 0; i < count && _pool; ++i) {
        Patient& patient = _pool->TakePatient(_patientType);
        // Only the position: a patient keeps the rotation it lies with.
        patient.Transform().SetPosition(_spawnPoints[static_cast<std::size_t>(i)]->Transform().Position());
        patient.TurnOnPatientCollider();
        _patients.push_back(&patient);
    }
    // Raised even when nothing was laid, for example without a pool; listeners must accept an
    // empty list.
    OnPatientsSpawned.Raise(_patients);
}

void DistrictPatientSpawner::SpawnPatients(IDistrictInteractor& interactor)
{
    TrySpawnPatients(interactor.CanÑontainMorePatients());
}

void DistrictPatientSpawner::OnDistrictEnter(bool entered)
{
    _carrierInside = _carrierInside || entered;
}

void DistrictPatientSpawner::DespawnPatients()
{
    // Brushed from outside: nobody is leaving.
    if (!_carrierInside)
        return;
    // Cleared before the check for an empty list, so leaving with every patient picked up still
    // ends the visit. Patients laid afterwards then stay until a carrier has entered again.
    _carrierInside = false;
    if (_patients.empty() || !_pool)
        return;
    // The list is still full here, so a listener that calls TrySpawnPatients at this moment lays
    // nothing.
    OnPatientsDespawned.Raise(_patients);
    for (Patient* patient : _patients)
        _pool->ReturnPatient(*patient);
    _patients.clear();
}

void DistrictPatientSpawner::RemoveStackedPatient(Patient& patient)
{
    // Every district hears every pick-up; only the owner finds the patient.
    std::erase(_patients, &patient);
}

} // namespace Orv::Wardhopper
