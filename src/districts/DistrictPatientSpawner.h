#pragma once
// DistrictPatientSpawner: one per district. When a carrier with room passes the district's
// entrance and then a spawn volume, it lays _maxSpawnAmount patients of its kind, taken from the
// patient pool, at randomly chosen spawn points; it forgets each patient the paramedic picks up;
// and when a carrier leaving the district enters an exit volume it gives the patients still
// lying back to the pool.
//
// - Spawn points, spawn volumes and exit volumes are its own object's active descendants,
//   collected once on creation in hierarchy order.
// - Invariant: Patients() holds only patients this spawner took from the pool that have been
//   neither picked up nor given back.
// - Leaving means having come in: an exit volume takes the patients back only when a carrier has
//   passed one of the district's entrances since the last time an exit counted. The exits lie at
//   the district's mouth beside the road, so a car driving past (or a carrier walking in) brushes
//   them from outside; that must not take back patients laid while no carrier was in the
//   district (the ambulance lays its district's after each hand-over) and leave the district
//   empty, with nothing on screen, until someone walks in.
// - A district asked to lay more patients than it has spawn points lays one per point and says
//   so once in the log, naming the district.
// - AllPatientSpawners(): every spawner alive in the current context, in creation order. A
//   spawner joins it on creation and leaves it when it is destroyed (its scene goes away), so
//   the list never names a spawner that no longer exists.
#include "event/Event.h"
#include "patients/PatientTypes.h"
#include "scene/Component.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Orv::Wardhopper {

class DespawnTrigger;
class EnterDistrictDeterminer;
class IDistrictInteractor;
class Patient;
class PatientPool;
class PatientSpawnPoint;
class PatientsStacker;
class SpawnTrigger;

class DistrictPatientSpawner : public Kiln::Component {
public:
    ~DistrictPatientSpawner() override;

    // After a spawn, with the spawner's own list of lying patients (not a copy; empty when the
    // district lays none).
    Kiln::Event<const std::vector<Patient*>&> OnPatientsSpawned;
    // Before a despawn gives the patients back, with the full list; it is emptied right after.
    Kiln::Event<const std::vector<Patient*>&> OnPatientsDespawned;

    static std::span<DistrictPatientSpawner* const> AllPatientSpawners();

    // Lays the district's patients if it has none lying and the argument is true; otherwise does
    // nothing, silently.
    void TrySpawnPatients(bool canContainMorePatients);

    // Fisher-Yates from the back with the context's random numbers; returns the same list.
    template <class T> static std::vector<T>& ShuffleList(std::vector<T>& list);

    std::span<Patient* const> Patients() const { return _patients; }
    std::span<PatientSpawnPoint* const> SpawnPoints() const { return _spawnPoints; }

    // Scene data.
    std::int32_t MaxSpawnAmount() const { return _maxSpawnAmount; }
    void SetMaxSpawnAmount(std::int32_t amount) { _maxSpawnAmount = amount; }
    void SetPool(PatientPool* pool) { _pool = pool; }
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    PatientTypes PatientType() const { return _patientType; }
    void SetPatientType(PatientTypes type) { _patientType = type; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Registry;

    void SpawnPatients(IDistrictInteractor& interactor);
    void DespawnPatients();
    void OnDistrictEnter(bool entered);
    void RemoveStackedPatient(Patient& patient);
    // How many patients a spawn lays: _maxSpawnAmount, at most one per spawn point.
    int SpawnCount();
    static int RandomBelow(int n);

    std::int32_t _maxSpawnAmount = 0;
    PatientPool* _pool = nullptr;
    PatientsStacker* _stacker = nullptr;
    PatientTypes _patientType = PatientTypes::CommonPatient;
    std::vector<PatientSpawnPoint*> _spawnPoints;
    std::vector<SpawnTrigger*> _spawnTriggers;
    std::vector<DespawnTrigger*> _despawnTriggers;
    // The entrances that arm the spawn volumes, each once.
    std::vector<EnterDistrictDeterminer*> _entrances;
    // A carrier has passed an entrance since an exit last counted.
    bool _carrierInside = false;
    std::vector<Patient*> _patients;
    // The registry this spawner joined; cleared by the registry if it goes first.
    Registry* _registry = nullptr;
    bool _warnedSpawnAmount = false;
};

template <class T> std::vector<T>& DistrictPatientSpawner::ShuffleList(std::vector<T>& list)
{
    std::size_t n = list.size();
    while (n > 1) {
        const std::size_t j = static_cast<std::size_t>(RandomBelow(static_cast<int>(n)));
        --n;
        std::swap(list[j], list[n]);
    }
    return list;
}

} // namespace Orv::Wardhopper
