/*
 * Assembles the hospital as one scene tree: the root takes the world pose, the drive-in trigger
 * and the Hospital component, and a child carries the solid box with its decoration. Everything
 * under the root is placed in local space, so the whole model moves and turns with it. The facade
 * is derived from the building's size, while the trigger, receiving point and path point come
 * straight from the tuning.
 */
#include "city/models/HospitalBuilder.h"

#include "city/models/MeshPiece.h"
#include "economy/Hospital.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace Orv::Wardhopper {

HospitalParts BuildHospital(Kiln::Scene& scene, const Kiln::Vector3& position, const Kiln::Quaternion& rotation,
    PatientPool& pool, const HospitalTuning& tuning, Kiln::GameObject* parent)
{
    HospitalParts parts;
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject("Hospital", parent);
        root.Transform().SetPosition(position);
        root.Transform().SetRotation(rotation);
        parts.root = &root;

        // The ambulance finds the Hospital on the object of the collider it touches, so the
        // drive-in box sits on the root.
        parts.trigger = &root.AddComponent<Kiln::BoxCollider>();
        // With the defaults the box spans z from -12.5 to -6.5 and y from 0 to 3, leaving 2 m
        // between it and the building's front at z = -4.5.
        parts.trigger->SetCenter(tuning.triggerCenter);
        parts.trigger->SetSize(tuning.triggerSize);
        parts.trigger->SetIsTrigger(true);

        const Kiln::Vector3& size = tuning.buildingSize;
        Kiln::GameObject& building = scene.CreateObject("Building", &root);
        // The building's origin is the centre of its box, raised by half the height to stand on
        // the root's ground. Pieces hung under it therefore measure from that centre, not from the
        // ground.
        building.Transform().SetLocalPosition({ 0.0f, size.y * 0.5f, 0.0f });
        Kiln::BoxCollider& walls = building.AddComponent<Kiln::BoxCollider>();
        // The only solid collider here: the pieces added below are meshes alone, so the canopy
        // posts and the step block nothing.
        walls.SetSize(size);
        building.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.wallColor).SetMeshScale(size);
        parts.building = &building;

        // The front faces -z, toward the street: windows in two rows, a sign board with the red
        // cross over a glass entrance under a canopy, and a helipad on the roof for the camera.
        const float front = -size.z * 0.5f;
        // Ground level in the building's space: -3.5 for a height of 7.
        const float base = -size.y * 0.5f;
        MeshPiece(scene, "Roof", building, Kiln::MeshKind::Box, tuning.roofColor, { 0.0f, size.y * 0.5f + 0.2f, 0.0f },
            { size.x + 0.6f, 0.4f, size.z + 0.6f });
        // The roof parts are stacked by their half thicknesses: for a height of 7 the slab ends at
        // 3.9, the pad fills 3.90 to 3.94 and the mark 3.94 to 3.98.
        MeshPiece(scene, "Helipad", building, Kiln::MeshKind::Cylinder, tuning.padColor,
            { 0.0f, size.y * 0.5f + 0.42f, size.z * 0.05f }, { size.z * 0.7f, 0.04f, size.z * 0.7f });
        // Length of the H's uprights. The crossbar is 0.7 of it, exactly the distance between the
        // uprights' centre lines at 0.35 to each side.
        const float h = size.z * 0.28f;
        for (float side : { -1.0f, 1.0f })
            MeshPiece(scene, "HelipadMark", building, Kiln::MeshKind::Box, tuning.wallColor,
                { side * h * 0.35f, size.y * 0.5f + 0.46f, size.z * 0.05f }, { h * 0.16f, 0.04f, h });
        MeshPiece(scene, "HelipadMark", building, Kiln::MeshKind::Box, tuning.wallColor,
            { 0.0f, size.y * 0.5f + 0.46f, size.z * 0.05f }, { h * 0.7f, 0.04f, h * 0.16f });

        const float floorHeight = size.y / 2.5f;
        // One column per 1.8 m, rounded down: a 12 m front gives 6.67, so 6. The inner max keeps
        // the upper bound from dropping below 2, since std::clamp is undefined when its bounds
        // cross.
        const int columns = static_cast<int>(
            std::clamp(size.x / 1.8f, 2.0f, static_cast<float>(std::max(2, tuning.maxWindowColumns))));
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < columns; ++c) {
                // Centre of the column's equal share of the front: 12 m and 6 columns give -5, -3,
                // -1, 1, 3, 5. With a 2.2 m entrance the limit below is 1.7, so the ground floor
                // loses the two at -1 and 1.
                const float x = -size.x * 0.5f + size.x * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
                // The ground floor leaves room for the entrance.
                if (row == 0 && std::abs(x) < tuning.entranceWidth * 0.5f + 0.6f)
                    continue;
                MeshPiece(scene, "Window", building, Kiln::MeshKind::Box, tuning.glassColor,
                    { x, base + floorHeight * (static_cast<float>(row) + 0.6f), front - 0.03f },
                    { size.x / static_cast<float>(columns) * 0.55f, floorHeight * 0.45f, 0.06f });
            }

        Kiln::GameObject& sign = scene.CreateObject("Sign", &building);
        sign.Transform().SetLocalPosition({ 0.0f, base + floorHeight * 1.95f, front - 0.1f });
        MeshPiece(scene, "Board", sign, Kiln::MeshKind::Box, tuning.signColor, {}, { 3.4f, 1.5f, 0.12f });
        // A red cross on the board, facing the street.
        Kiln::GameObject& cross = scene.CreateObject("Cross", &sign);
        // The cross's front ends up 0.07 m ahead of the board's; with a smaller offset it could
        // sink into the board.
        cross.Transform().SetLocalPosition({ 0.0f, 0.0f, -0.08f });
        cross.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.crossColor)
            .SetMeshScale({ 1.2f, 0.4f, 0.1f });
        Kiln::GameObject& crossUp = scene.CreateObject("CrossUp", &cross);
        crossUp.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.crossColor)
            .SetMeshScale({ 0.4f, 1.2f, 0.1f });

        const float entranceHeight = 2.4f;
        Kiln::GameObject& door = scene.CreateObject("Door", &building);
        door.Transform().SetLocalPosition({ 0.0f, base + entranceHeight * 0.5f, front - 0.05f });
        door.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, tuning.glassColor)
            .SetMeshScale({ tuning.entranceWidth, entranceHeight, 0.1f });
        MeshPiece(scene, "DoorSplit", door, Kiln::MeshKind::Box, tuning.frameColor, { 0.0f, 0.0f, -0.04f },
            { 0.08f, entranceHeight, 0.06f });
        // The canopy over the entrance on two posts, and a step before it.
        const float canopyDepth = 2.2f;
        // Centred half its depth out, so the back edge meets the wall. Its underside is 2.5 m
        // above the ground, which is also the height of the posts.
        MeshPiece(scene, "Canopy", building, Kiln::MeshKind::Box, tuning.crossColor,
            { 0.0f, base + entranceHeight + 0.2f, front - canopyDepth * 0.5f },
            { tuning.entranceWidth + 1.4f, 0.2f, canopyDepth });
        for (float side : { -1.0f, 1.0f })
            MeshPiece(scene, "CanopyPost", building, Kiln::MeshKind::Cylinder, tuning.frameColor,
                { side * (tuning.entranceWidth * 0.5f + 0.5f), base + (entranceHeight + 0.1f) * 0.5f,
                    front - canopyDepth + 0.15f },
                { 0.14f, entranceHeight + 0.1f, 0.14f });
        MeshPiece(scene, "Step", building, Kiln::MeshKind::Box, tuning.roofColor, { 0.0f, base + 0.06f, front - 0.5f },
            { tuning.entranceWidth + 1.0f, 0.12f, 1.0f });

        // These points hang from the root, so their heights count from the ground. They do not
        // follow buildingSize: a depth of 12 would move the front to z = -6 and leave the default
        // receiving point, at -5, inside the walls.
        parts.receivingPoint = &scene.CreateObject("ReceivingPoint", &root);
        parts.receivingPoint->Transform().SetLocalPosition(tuning.receivingPoint);
        parts.patientPathPoint = &scene.CreateObject("PatientPathPoint", &root);
        parts.patientPathPoint->Transform().SetLocalPosition(tuning.patientPathPoint);

        // The Hospital is given only the receiving point; the path point leaves through `parts`,
        // for the caller to pass on, as in AmbulanceLinks.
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
