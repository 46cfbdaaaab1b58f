#pragma once
// A district of the city: the spawner with its spawn points, and its entrance, spawn and exit
// volumes as static trigger boxes, plus a tinted floor under the spawn volume that shows the
// district's kind. Built from the district's entry of the city layout; positions and boxes are
// in world units. Patients it lays out have no silhouette, whatever their last carrier gave them.
#include "city/layout/CityLayout.h"
#include "math/Math.h"

#include <vector>

namespace Kiln {
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class DespawnTrigger;
class DistrictManager;
class DistrictPatientSpawner;
class EnterDistrictDeterminer;
class PatientPool;
class PatientSpawnPoint;
class PatientsStacker;
class SpawnTrigger;
class TriggerGizmosDraw;

struct DistrictTuning {
    bool drawFloor = true;
    // Metres; thick enough not to flicker against the ground.
    float floorThickness = 0.04f;
    float spawnMarkDiameter = 2.4f; // metres, the patch under each spawn point
    Kiln::Color commonFloor { 0.55f, 0.78f, 0.55f, 1.0f };
    Kiln::Color rareFloor { 0.52f, 0.66f, 0.90f, 1.0f };
    Kiln::Color epicFloor { 0.80f, 0.58f, 0.90f, 1.0f };
};

struct DistrictParts {
    Kiln::GameObject* root = nullptr;
    DistrictManager* manager = nullptr;
    DistrictPatientSpawner* spawner = nullptr;
    TriggerGizmosDraw* gizmos = nullptr;
    EnterDistrictDeterminer* entrance = nullptr;
    SpawnTrigger* spawnTrigger = nullptr;
    DespawnTrigger* exit = nullptr;
    std::vector<PatientSpawnPoint*> spawnPoints;
};

// Builds the district as a root of `scene` (or under `parent`) in one build, so the spawner wakes
// with all its parts in place. The pool and the paramedic's stacker must outlive it.
DistrictParts BuildDistrict(Kiln::Scene& scene, const LayoutDistrict& layout, PatientPool& pool,
    PatientsStacker& stacker, const DistrictTuning& tuning = {}, Kiln::GameObject* parent = nullptr);

} // namespace Orv::Wardhopper
