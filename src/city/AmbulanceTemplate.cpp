/*
 * Assembles a drivable ambulance from code: colliders, meshes, wheels, back doors and the
 * components that run them. A single function makes a root object and hangs the rest beneath it,
 * with the root's origin at the bottom centre of the body, +z forward and +y up. The tuning
 * supplies sizes and speeds, the links supply outside objects the components work with, and the
 * returned parts point at what was made. Objects are created before the components that refer to
 * them, and the Ambulance comes last, so the closing lines can hand it to the zone and the doors
 * made earlier.
 */
#include "city/AmbulanceTemplate.h"

#include "ambulance/Ambulance.h"
#include "ambulance/AmbulanceDoorAnimator.h"
#include "ambulance/AmbulanceWheelsAnimation.h"
#include "ambulance/CarMovement.h"
#include "animation/Animator.h"
#include "patients/AmbulanceRecieveZone.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <cmath>

namespace Orv::Wardhopper {

namespace {
// The size goes to the mesh, not to the transform, so children of the new object are placed in
// unscaled units. The stripe, windscreen and beacon under the shell rely on this.
Kiln::GameObject& MakeMesh(Kiln::Scene& scene, const char* name, Kiln::GameObject& parent, Kiln::MeshKind mesh,
    const Kiln::Color& color, const Kiln::Vector3& at, const Kiln::Vector3& scale)
{
    Kiln::GameObject& object = scene.CreateObject(name, &parent);
    object.Transform().SetLocalPosition(at);
    object.AddComponent<Kiln::MeshRenderer>(mesh, color).SetMeshScale(scale);
    return object;
}

// Eases the swing out so the doors slow as they reach their stop.
float SwingFraction(float time, float duration)
{
    // Guards the division below: a swing without duration is complete at once.
    if (duration <= 0.0f)
        return 1.0f;
    const float t = Kiln::Math::Clamp01(time / duration);
    // Half the time gives 1 - 0.5 * 0.5 = 0.75 of the swing, so the second half covers only the
    // last quarter.
    return 1.0f - (1.0f - t) * (1.0f - t);
}
} // namespace

AmbulanceParts BuildAmbulance(Kiln::Scene& scene, const Kiln::Vector3& position, const Kiln::Quaternion& rotation,
    const AmbulanceLinks& links, const AmbulanceTuning& tuning, Kiln::GameObject* parent)
{
    AmbulanceParts parts;
    const Kiln::Vector3& size = tuning.bodySize;
    // The lambda captures locals by reference and fills parts, so it has to run before Build
    // returns.
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject("Ambulance", parent);
        // World pose, even under a parent; the objects below are placed with local positions
        // instead.
        root.Transform().SetPosition(position);
        root.Transform().SetRotation(rotation);
        parts.root = &root;

        // Driven by velocity along its facing and turned by the game: no tipping, no spinning
        // from knocks, no friction to fight the drive.
        parts.body = &root.AddComponent<Kiln::Rigidbody>();
        parts.body->SetMass(tuning.mass);
        parts.body->SetRotationLocks({ true, true, true });
        parts.body->SetFriction(0.0f);
        // Solid on the root: districts and the paramedic recognise the ambulance on this object.
        Kiln::BoxCollider& solid = root.AddComponent<Kiln::BoxCollider>();
        solid.SetSize(size);
        // Raised by half its height so the box stands on the root's origin: a height of 2.4 spans
        // 0 to 2.4.
        solid.SetCenter({ 0.0f, size.y * 0.5f, 0.0f });
        Kiln::BoxCollider& carTrigger = root.AddComponent<Kiln::BoxCollider>();
        // Doubled because the size grows on both sides: a width of 2 with a margin of 1.5 becomes
        // 5, reaching 1.5 beyond each flank. The trigger stays on the root because Character looks
        // for the Ambulance on the touched collider's own object.
        const float margin = 2.0f * tuning.carTriggerMargin;
        carTrigger.SetSize({ size.x + margin, size.y, size.z + margin });
        carTrigger.SetCenter({ 0.0f, size.y * 0.5f, 0.0f });
        carTrigger.SetIsTrigger(true);

        // Looks: the body a little above the ground on its wheels, a red stripe, a windscreen.
        const float lift = tuning.wheelRadius * 0.5f;
        // The shell loses at the bottom what it is lifted, so its top still meets the collider's.
        // With height 2.4 and wheel radius 0.4, lift is 0.2 and the shell spans 0.2 to 2.4.
        Kiln::GameObject& shell = MakeMesh(scene, "Shell", root, Kiln::MeshKind::Box, tuning.bodyColor,
            { 0.0f, lift + (size.y - lift) * 0.5f, 0.0f }, { size.x, size.y - lift, size.z });
        // The extra 0.04 makes the stripe stand out 0.02 on each side, so its faces never coincide
        // with the shell's.
        MakeMesh(scene, "Stripe", shell, Kiln::MeshKind::Box, tuning.stripeColor, { 0.0f, 0.0f, 0.0f },
            { size.x + 0.04f, 0.35f, size.z + 0.04f });
        MakeMesh(scene, "Windscreen", shell, Kiln::MeshKind::Box, tuning.glassColor,
            { 0.0f, size.y * 0.22f, size.z * 0.5f + 0.01f }, { size.x * 0.8f, size.y * 0.3f, 0.05f });
        // Positions here are relative to the shell's centre: half the shell's height plus half the
        // beacon's 0.24 rests it on the roof.
        MakeMesh(scene, "Beacon", shell, Kiln::MeshKind::Box, tuning.stripeColor,
            { 0.0f, (size.y - lift) * 0.5f + 0.12f, size.z * 0.3f }, { 0.9f, 0.24f, 0.3f });

        const float halfX = size.x * 0.5f;
        const float axle = size.z * 0.32f;
        // The order must match wheelNames, and the front pair must stay at 0 and 1, which the
        // wheel animation is given below.
        const Kiln::Vector3 wheelAt[4] = {
            { -halfX, tuning.wheelRadius, axle },
            { halfX, tuning.wheelRadius, axle },
            { -halfX, tuning.wheelRadius, -axle },
            { halfX, tuning.wheelRadius, -axle },
        };
        const char* wheelNames[4] = { "WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight" };
        for (int i = 0; i < 4; ++i) {
            // The wheel object is the steering pivot; the tyre lies on its side within it.
            Kiln::GameObject& wheel = scene.CreateObject(wheelNames[i], &root);
            wheel.Transform().SetLocalPosition(wheelAt[i]);
            Kiln::GameObject& tyre = MakeMesh(scene, "Tyre", wheel, Kiln::MeshKind::Cylinder, tuning.tyreColor,
                { 0.0f, 0.0f, 0.0f }, { tuning.wheelRadius * 2.0f, 0.35f, tuning.wheelRadius * 2.0f });
            // Turns the cylinder's y axis onto x, the axle. It is set on the tyre so that steering
            // can turn the parent wheel without disturbing it.
            tyre.Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, 0.0f, 90.0f));
            parts.wheelObjects[static_cast<std::size_t>(i)] = &wheel;
        }

        // The back door zone: just behind the car, the width of the car.
        Kiln::GameObject& zone = scene.CreateObject("BackDoorZone", &root);
        // An exact zero centre means "not set" and picks the default. With length 5 and depth 2
        // that is z = -2.5 - 1 = -3.5, so the zone runs from the car's back at -2.5 to -4.5.
        const bool zonePlaced = tuning.backDoorZoneCenter != Kiln::Vector3 { 0.0f, 0.0f, 0.0f };
        zone.Transform().SetLocalPosition(zonePlaced
                ? tuning.backDoorZoneCenter
                : Kiln::Vector3 { 0.0f, size.y * 0.5f, -size.z * 0.5f - tuning.backDoorZoneDepth * 0.5f });
        Kiln::BoxCollider& zoneBox = zone.AddComponent<Kiln::BoxCollider>();
        const Kiln::Vector2 widthHeight = tuning.backDoorZoneWidthHeight;
        // Width and height fall back to the body's separately, each when zero or negative.
        zoneBox.SetSize({ widthHeight.x > 0.0f ? widthHeight.x : size.x, widthHeight.y > 0.0f ? widthHeight.y : size.y,
            tuning.backDoorZoneDepth });
        zoneBox.SetIsTrigger(true);
        parts.receiveZone = &zone.AddComponent<AmbulanceRecieveZone>();

        parts.receiverPoint = &scene.CreateObject("ReceiverPoint", &root);
        parts.receiverPoint->Transform().SetLocalPosition(tuning.receiverPoint);
        parts.cameraPivot = &scene.CreateObject("CameraPivot", &root);
        parts.cameraPivot->Transform().SetLocalPosition(tuning.cameraPivot);
        // Looks from the pivot toward the point 2 units ahead of the root's origin: a pivot at (0,
        // 10, -8) looks along (0, -10, 10), 45 degrees down. The pivot must not be that point
        // itself, which leaves no direction.
        parts.cameraPivot->Transform().SetLocalRotation(
            Kiln::Math::LookRotation(-tuning.cameraPivot + Kiln::Vector3 { 0.0f, 0.0f, 2.0f }));
        parts.exitPoint = &scene.CreateObject("ExitPoint", &root);
        parts.exitPoint->Transform().SetLocalPosition(tuning.exitPoint);

        // Back doors, hinged at the rear corners; closed, each covers half of the back.
        Kiln::GameObject& doors = scene.CreateObject("Doors", &root);
        // Half the panels' 0.06 thickness behind the body, so their inner faces meet its back.
        doors.Transform().SetLocalPosition({ 0.0f, lift, -size.z * 0.5f - 0.03f });
        const float doorHeight = size.y - lift - 0.2f;
        parts.leftDoor = &scene.CreateObject("LeftDoor", &doors);
        parts.leftDoor->Transform().SetLocalPosition({ -halfX, 0.0f, 0.0f });
        // The parent's origin is the hinge, so the panel is offset to one side of it. With halfX 1
        // it spans 0.02 to 0.98, leaving a 0.04 gap between the closed doors.
        MakeMesh(scene, "Panel", *parts.leftDoor, Kiln::MeshKind::Box, tuning.bodyColor,
            { halfX * 0.5f, doorHeight * 0.5f + 0.1f, 0.0f }, { halfX - 0.04f, doorHeight, 0.06f });
        parts.rightDoor = &scene.CreateObject("RightDoor", &doors);
        parts.rightDoor->Transform().SetLocalPosition({ halfX, 0.0f, 0.0f });
        MakeMesh(scene, "Panel", *parts.rightDoor, Kiln::MeshKind::Box, tuning.bodyColor,
            { -halfX * 0.5f, doorHeight * 0.5f + 0.1f, 0.0f }, { halfX - 0.04f, doorHeight, 0.06f });

        parts.doorAnimator = &doors.AddComponent<Kiln::Animator>();
        Kiln::Animator& animator = *parts.doorAnimator;
        // Closing cross-fades from wherever the doors stand, at the swing's own pace.
        animator.SetBlendDuration(tuning.doorSwingTime);
        const int left = animator.AddBone("LeftDoor");
        const int right = animator.AddBone("RightDoor");
        // Closed first: the default state, so the doors are shut whenever the car wakes.
        animator.AddState(AmbulanceDoorAnimator::CloseDoorState, 0, [left, right](float, Kiln::Pose& pose) {
            pose.Bone(left);
            pose.Bone(right);
        });
        // A positive turn about y takes +x toward -z: the left door's panel swings out backwards,
        // the right one the other way.
        const float swing = tuning.doorSwing;
        // Copied into locals because the state's function outlives this call, while tuning is only
        // a reference to the caller's data.
        const float swingTime = tuning.doorSwingTime;
        animator.AddState(
            AmbulanceDoorAnimator::OpenDoorState, 0, [left, right, swing, swingTime](float time, Kiln::Pose& pose) {
                // A swing of 100 degrees stands at 75 halfway through; past swingTime the fraction
                // stays 1 and the doors remain open.
                const float angle = swing * SwingFraction(time, swingTime);
                pose.Bone(left).rotation = Kiln::Math::Euler(0.0f, angle, 0.0f);
                pose.Bone(right).rotation = Kiln::Math::Euler(0.0f, -angle, 0.0f);
            });
        parts.doors = &doors.AddComponent<AmbulanceDoorAnimator>();
        parts.doors->SetLeftDoor(parts.leftDoor);
        parts.doors->SetRightDoor(parts.rightDoor);
        parts.doors->SetStacker(links.stacker);

        parts.movement = &root.AddComponent<CarMovement>();
        parts.movement->SetInput(links.input);
        parts.movement->SetMaxSpeed(tuning.maxSpeed);
        parts.movement->SetAcceleration(tuning.acceleration);
        parts.movement->SetDeceleration(tuning.deceleration);
        parts.movement->SetRotationSpeed(tuning.rotationSpeed);
        // The joystick belongs to the paramedic until someone gets in.
        parts.movement->SetEnabled(false);

        parts.wheels = &root.AddComponent<AmbulanceWheelsAnimation>();
        // These are the pivots, not the tyres; only the front two steer.
        parts.wheels->SetLeftWheel(parts.wheelObjects[0]);
        parts.wheels->SetRightWheel(parts.wheelObjects[1]);
        parts.wheels->SetMovement(parts.movement);

        parts.ambulance = &root.AddComponent<Ambulance>();
        parts.ambulance->SetPatientsCapacity(tuning.patientsCapacity);
        parts.ambulance->SetCarMovement(parts.movement);
        parts.ambulance->SetSpawner(links.spawner);
        parts.ambulance->SetPatientPathPoint(links.patientPathPoint);
        parts.ambulance->SetAmbulanceRecieverPoint(parts.receiverPoint);
        parts.ambulance->SetCarCameraPivot(parts.cameraPivot);
        parts.ambulance->SetCharacterExitPoints({ parts.exitPoint });
        // Set here because the zone and the doors were created before the Ambulance existed.
        parts.receiveZone->SetAmbulance(parts.ambulance);
        parts.doors->SetAmbulance(parts.ambulance);
    });
    return parts;
}

} // namespace Orv::Wardhopper
