/*
 * Assembles a hospital out of plain boxes as one object tree: a root that carries the drive-in
 * trigger and the Hospital component, a solid building with its trimmings below it, and two empty
 * marker objects. Everything is made inside one scene.Build call, which fills a HospitalParts by
 * reference; the caller gets that struct once the call is over. The Hospital comes last because it
 * is handed the receiving point made just before it.
 */
#include "city/HospitalTemplate.h"

#include "economy/Hospital.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {

HospitalParts BuildHospital(Kiln::Scene& scene, const Kiln::Vector3& position, const Kiln::Quaternion& rotation,
    PatientPool& pool, const HospitalTuning& tuning, Kiln::GameObject* parent)
{
    HospitalParts parts;
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject("Hospital", parent);
        // Set in world space, whatever the parent's own pose; everything below is placed locally
        // and so turns with the root.
        root.Transform().SetPosition(position);
        root.Transform().SetRotation(rotation);
        parts.root = &root;

        // The ambulance finds the Hospital on the object of the collider it touches, so the
        // drive-in box sits on the root.
        parts.trigger = &root.AddComponent<Kiln::BoxCollider>();
        parts.trigger->SetCenter(tuning.triggerCenter);
        parts.trigger->SetSize(tuning.triggerSize);
        parts.trigger->SetIsTrigger(true);

        const Kiln::Vector3& size = tuning.buildingSize;
        Kiln::GameObject& building = scene.CreateObject("Building", &root);
        // The root lies at ground level and the box is centred on its own object, hence the lift
        // by half the height: a building 6 high has its centre at 3.
        building.Transform().SetLocalPosition({ 0.0f, size.y * 0.5f, 0.0f });
        Kiln::BoxCollider& walls = building.AddComponent<Kiln::BoxCollider>();
        walls.SetSize(size);
        building.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.wallColor).SetMeshScale(size);
        parts.building = &building;

        Kiln::GameObject& roof = scene.CreateObject("Roof", &building);
        // Measured from the building's centre: half the height reaches the top of the walls, and
        // 0.2 more is half the slab's 0.4 thickness, so the roof rests on them. The extra 0.6 in
        // width and depth overhangs by 0.3 on each side.
        roof.Transform().SetLocalPosition({ 0.0f, size.y * 0.5f + 0.2f, 0.0f });
        roof.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.roofColor)
            .SetMeshScale({ size.x + 0.6f, 0.4f, size.z + 0.6f });

        // A red cross over the door, facing the street.
        Kiln::GameObject& cross = scene.CreateObject("Cross", &building);
        // The bar is 0.1 thick, so a centre 0.06 in front of the wall leaves a gap of 0.01 behind
        // it and no two faces share a plane.
        cross.Transform().SetLocalPosition({ 0.0f, size.y * 0.2f, -size.z * 0.5f - 0.06f });
        cross.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.crossColor)
            .SetMeshScale({ 2.4f, 0.8f, 0.1f });
        // Same centre and depth as the first bar; the shared colour hides the square where they
        // overlap.
        Kiln::GameObject& crossUp = scene.CreateObject("CrossUp", &cross);
        crossUp.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.crossColor)
            .SetMeshScale({ 0.8f, 2.4f, 0.1f });

        Kiln::GameObject& door = scene.CreateObject("Door", &building);
        // Half the door's 2.4 height above the building's underside, so its foot is on the ground.
        door.Transform().SetLocalPosition({ 0.0f, -size.y * 0.5f + 1.2f, -size.z * 0.5f - 0.05f });
        door.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, Kiln::Color { 0.35f, 0.55f, 0.75f, 1.0f })
            .SetMeshScale({ 2.2f, 2.4f, 0.1f });

        parts.receivingPoint = &scene.CreateObject("ReceivingPoint", &root);
        parts.receivingPoint->Transform().SetLocalPosition(tuning.receivingPoint);
        parts.patientPathPoint = &scene.CreateObject("PatientPathPoint", &root);
        parts.patientPathPoint->Transform().SetLocalPosition(tuning.patientPathPoint);

        parts.hospital = &root.AddComponent<Hospital>();
        parts.hospital->SetPool(&pool);
        parts.hospital->SetRecieverPoint(parts.receivingPoint);
        parts.hospital->SetMaxHospitalLevel(tuning.maxHospitalLevel);
        parts.hospital->SetPerLevelMoneyMultiplier(tuning.perLevelMoneyMultiplier);
        parts.hospital->SetPatientsAmountForLevelUp(tuning.patientsAmountForLevelUp);
    });
    return parts;
}

} // namespace Orv::Wardhopper
