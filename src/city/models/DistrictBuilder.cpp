/*
 * Turns one district entry of the city layout into a tree of scene objects: a root with the
 * manager, gizmos and spawner, and the spawn points and trigger boxes beneath it. Everything is
 * created and linked inside one scene.Build call, each target before the component that points at
 * it, and the same pointers go back to the caller in DistrictParts. Later, a callback on the
 * spawner clears the silhouettes of each batch of patients laid out.
 */
#include "city/models/DistrictBuilder.h"

#include "city/models/MeshPiece.h"
#include "districts/DespawnTrigger.h"
#include "districts/DistrictManager.h"
#include "districts/DistrictPatientSpawner.h"
#include "districts/EnterDistrictDeterminer.h"
#include "districts/SpawnTrigger.h"
#include "districts/TriggerGizmosDraw.h"
#include "patients/Patient.h"
#include "patients/PatientSpawnPoint.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {

namespace {
// The box's centre becomes the object's world position and the collider gets no offset of its own,
// so the transform alone is enough to locate the volume, which is what the gizmos are given.
Kiln::GameObject& MakeVolume(Kiln::Scene& scene, const char* name, Kiln::GameObject& parent, const LayoutBox& box)
{
    Kiln::GameObject& object = scene.CreateObject(name, &parent);
    object.Transform().SetPosition(box.center);
    Kiln::BoxCollider& collider = object.AddComponent<Kiln::BoxCollider>();
    collider.SetSize(box.size);
    collider.SetIsTrigger(true);
    return object;
}

// Returns a reference into `tuning`, so it must not outlive that struct. A kind without a case of
// its own gets the common tint.
const Kiln::Color& FloorColor(const DistrictTuning& tuning, PatientTypes kind)
{
    switch (kind) {
    case PatientTypes::RarePatient:
        return tuning.rareFloor;
    case PatientTypes::EpicPatient:
        return tuning.epicFloor;
    case PatientTypes::CommonPatient:
        break;
    }
    return tuning.commonFloor;
}
} // namespace

// The root is left unmoved and its children are placed by world position, so they land on the
// layout's coordinates even when `parent` stands elsewhere.
DistrictParts BuildDistrict(Kiln::Scene& scene, const LayoutDistrict& layout, PatientPool& pool,
    PatientsStacker& stacker, const DistrictTuning& tuning, Kiln::GameObject* parent)
{
    DistrictParts parts;
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject(layout.name, parent);
        parts.root = &root;
        parts.manager = &root.AddComponent<DistrictManager>();

        for (std::size_t i = 0; i < layout.spawnPoints.size(); ++i) {
            Kiln::GameObject& point = scene.CreateObject("SpawnPoint" + std::to_string(i), &root);
            point.Transform().SetPosition(layout.spawnPoints[i]);
            parts.spawnPoints.push_back(&point.AddComponent<PatientSpawnPoint>());
            if (tuning.drawFloor) {
                // A soft round patch on the ground where a patient will lie, in the district's tint.
                Kiln::GameObject& patch = scene.CreateObject("SpawnMark", &point);
                // World position on a child object: x and z follow the spawn point, but y is
                // measured from world zero, whatever height the point has.
                patch.Transform().SetPosition(
                    { layout.spawnPoints[i].x, tuning.floorThickness * 0.25f, layout.spawnPoints[i].z });
                patch.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cylinder, FloorColor(tuning, layout.kind))
                    .SetMeshScale({ tuning.spawnMarkDiameter, tuning.floorThickness * 0.5f, tuning.spawnMarkDiameter });
            }
        }

        Kiln::GameObject& entrance = MakeVolume(scene, "Entrance", root, layout.entrance);
        parts.entrance = &entrance.AddComponent<EnterDistrictDeterminer>();
        Kiln::GameObject& spawn = MakeVolume(scene, "SpawnVolume", root, layout.spawnVolume);
        parts.spawnTrigger = &spawn.AddComponent<SpawnTrigger>();
        // The entrance must exist before this line, since the spawn trigger is linked to its
        // determiner.
        parts.spawnTrigger->SetEnterDeterminer(parts.entrance);
        Kiln::GameObject& exit = MakeVolume(scene, "Exit", root, layout.exit);
        parts.exit = &exit.AddComponent<DespawnTrigger>();

        if (tuning.drawFloor) {
            // No collider: the floor only shows where the district lies.
            Kiln::GameObject& floor = scene.CreateObject("Floor", &root);
            // Half the thickness lifts the slab until its underside rests at y = 0: 0.04 m thick,
            // it is centred at 0.02. The spawn volume's height plays no part.
            floor.Transform().SetPosition(
                { layout.spawnVolume.center.x, tuning.floorThickness * 0.5f, layout.spawnVolume.center.z });
            floor.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, FloorColor(tuning, layout.kind))
                .SetMeshScale({ layout.spawnVolume.size.x, tuning.floorThickness, layout.spawnVolume.size.z });
        }

        parts.gizmos = &root.AddComponent<TriggerGizmosDraw>();
        parts.gizmos->SetSpawnPoint(&spawn.Transform());
        parts.gizmos->SetDistrictEnterPoint(&entrance.Transform());
        parts.gizmos->SetDespawnPoint(&exit.Transform());

        parts.spawner = &root.AddComponent<DistrictPatientSpawner>();
        parts.spawner->SetMaxSpawnAmount(layout.spawnAmount);
        parts.spawner->SetPatientType(layout.kind);
        parts.spawner->SetPool(&pool);
        parts.spawner->SetStacker(&stacker);
        // Laid down, a patient stands for itself again: whatever silhouette its last carrier gave
        // it comes off (pooled patients come back from the hospital with the car's).
        parts.spawner->OnPatientsSpawned.Subscribe([](const std::vector<Patient*>& patients) {
            // The callback captures nothing, so it does not depend on this function's arguments
            // staying alive. Entries are dereferenced unchecked: the list must hold no null
            // patient.
            for (Patient* patient : patients)
                MarkSilhouette(patient->Object(), NoSilhouette);
        });
    });
    return parts;
}

} // namespace Orv::Wardhopper
