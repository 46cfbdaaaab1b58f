#include "city/models/AmbulanceBuilder.h"

#include "ambulance/Ambulance.h"
#include "ambulance/AmbulanceDoorAnimator.h"
#include "ambulance/AmbulanceWheelsAnimation.h"
#include "ambulance/CarMovement.h"
#include "ambulance/ParkingBrake.h"
#include "animation/Animator.h"
#include "city/models/MeshPiece.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/Patient.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <cmath>

namespace Orv::Wardhopper {

namespace {
constexpr const char* TyreNames[4] = { "TyreFrontLeft", "TyreFrontRight", "TyreRearLeft", "TyreRearRight" };

// Eases the swing out so the doors slow as they reach their stop.
float SwingFraction(float time, float duration)
{
    if (duration <= 0.0f)
        return 1.0f;
    const float t = Kiln::Math::Clamp01(time / duration);
    return 1.0f - (1.0f - t) * (1.0f - t);
}
// A back door's panel with its share of the stripe and a window. `toward`: +1 when the door
// reaches from its hinge toward +x.
void DoorLook(
    Kiln::Scene& scene, Kiln::GameObject& door, const AmbulanceTuning& tuning, float toward, float width, float height)
{
    const float x = toward * width * 0.5f;
    Kiln::GameObject& panel = MeshPiece(scene, "Panel", door, Kiln::MeshKind::Box, tuning.bodyColor,
        { x, height * 0.5f + 0.1f, 0.0f }, { width - 0.04f, height, 0.06f });
    // The stripe at the body's height: the body's centre is where the panel's is, less the lift.
    MeshPiece(scene, "Stripe", panel, Kiln::MeshKind::Box, tuning.stripeColor, { 0.0f, -height * 0.12f, -0.02f },
        { width - 0.04f, 0.3f, 0.04f });
    MeshPiece(scene, "Window", panel, Kiln::MeshKind::Box, tuning.glassColor, { 0.0f, height * 0.25f, -0.02f },
        { width * 0.6f, height * 0.22f, 0.04f });
}

} // namespace

AmbulanceParts BuildAmbulance(Kiln::Scene& scene, const Kiln::Vector3& position, const Kiln::Quaternion& rotation,
    const AmbulanceLinks& links, const AmbulanceTuning& tuning, Kiln::GameObject* parent)
{
    AmbulanceParts parts;
    const Kiln::Vector3& size = tuning.bodySize;
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject("Ambulance", parent);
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
        solid.SetCenter({ 0.0f, size.y * 0.5f, 0.0f });
        Kiln::BoxCollider& carTrigger = root.AddComponent<Kiln::BoxCollider>();
        const float margin = 2.0f * tuning.carTriggerMargin;
        carTrigger.SetSize({ size.x + margin, size.y, size.z + margin });
        carTrigger.SetCenter({ 0.0f, size.y * 0.5f, 0.0f });
        carTrigger.SetIsTrigger(true);

        // Looks: a box body on its wheels with a lower cab in front, a red stripe all round, red
        // crosses on the sides and the roof (the one the game camera sees), a light bar on the cab.
        const float lift = tuning.wheelRadius * 0.5f;
        const float cabLength = size.z * 0.28f;
        const float cabHeight = size.y * 0.75f;
        const float boxLength = size.z - cabLength;
        const float boxHeight = size.y - lift;
        Kiln::GameObject& shell = MeshPiece(scene, "Shell", root, Kiln::MeshKind::Box, tuning.bodyColor,
            { 0.0f, lift + boxHeight * 0.5f, -cabLength * 0.5f }, { size.x, boxHeight, boxLength });
        const float stripeY = -boxHeight * 0.12f;
        MeshPiece(scene, "Stripe", shell, Kiln::MeshKind::Box, tuning.stripeColor, { 0.0f, stripeY, 0.0f },
            { size.x + 0.04f, 0.3f, boxLength + 0.04f });
        // Side crosses above the stripe, and a big one on the roof.
        const float crossSize = std::min(boxHeight * 0.45f, boxLength * 0.4f);
        for (float side : { -1.0f, 1.0f }) {
            const Kiln::Vector3 at { side * (size.x * 0.5f + 0.02f), boxHeight * 0.2f, 0.0f };
            MeshPiece(scene, "SideCross", shell, Kiln::MeshKind::Box, tuning.stripeColor, at,
                { 0.04f, crossSize * 0.3f, crossSize });
            MeshPiece(scene, "SideCross", shell, Kiln::MeshKind::Box, tuning.stripeColor, at,
                { 0.04f, crossSize, crossSize * 0.3f });
        }
        const float roofCross = std::min(size.x, boxLength) * 0.6f;
        const Kiln::Vector3 roofAt { 0.0f, boxHeight * 0.5f + 0.02f, -boxLength * 0.08f };
        MeshPiece(scene, "RoofCross", shell, Kiln::MeshKind::Box, tuning.stripeColor, roofAt,
            { roofCross, 0.04f, roofCross * 0.3f });
        MeshPiece(scene, "RoofCross", shell, Kiln::MeshKind::Box, tuning.stripeColor, roofAt,
            { roofCross * 0.3f, 0.04f, roofCross });
        MeshPiece(scene, "BackWindow", shell, Kiln::MeshKind::Box, tuning.glassColor,
            { 0.0f, boxHeight * 0.3f, boxLength * 0.5f + 0.01f }, { size.x * 0.6f, boxHeight * 0.2f, 0.03f });

        const float cabZ = size.z * 0.5f - cabLength * 0.5f;
        Kiln::GameObject& cab = MeshPiece(scene, "Cab", root, Kiln::MeshKind::Box, tuning.bodyColor,
            { 0.0f, lift + (cabHeight - lift) * 0.5f, cabZ }, { size.x * 0.96f, cabHeight - lift, cabLength });
        const float cabHalf = (cabHeight - lift) * 0.5f;
        MeshPiece(scene, "CabStripe", cab, Kiln::MeshKind::Box, tuning.stripeColor,
            { 0.0f, lift + boxHeight * 0.5f + stripeY - (lift + cabHalf), 0.0f },
            { size.x * 0.96f + 0.04f, 0.3f, cabLength + 0.04f });
        MeshPiece(scene, "Windscreen", cab, Kiln::MeshKind::Box, tuning.glassColor,
            { 0.0f, cabHalf * 0.45f, cabLength * 0.5f + 0.01f }, { size.x * 0.8f, cabHalf * 0.7f, 0.04f });
        for (float side : { -1.0f, 1.0f })
            MeshPiece(scene, "SideWindow", cab, Kiln::MeshKind::Box, tuning.glassColor,
                { side * (size.x * 0.48f + 0.01f), cabHalf * 0.45f, cabLength * 0.05f },
                { 0.04f, cabHalf * 0.7f, cabLength * 0.6f });
        for (float side : { -1.0f, 1.0f })
            MeshPiece(scene, "Headlight", cab, Kiln::MeshKind::Box, tuning.lightColor,
                { side * size.x * 0.36f, -cabHalf * 0.35f, cabLength * 0.5f + 0.01f }, { 0.4f, 0.18f, 0.04f });
        MeshPiece(scene, "Bumper", cab, Kiln::MeshKind::Box, tuning.tyreColor,
            { 0.0f, -cabHalf + 0.1f, cabLength * 0.5f + 0.06f }, { size.x, 0.2f, 0.12f });
        // The light bar on the cab's roof: red on the left, blue on the right.
        Kiln::GameObject& bar = MeshPiece(scene, "LightBar", cab, Kiln::MeshKind::Box, tuning.tyreColor,
            { 0.0f, cabHalf + 0.05f, -cabLength * 0.1f }, { size.x * 0.7f, 0.1f, 0.35f });
        MeshPiece(scene, "Beacon", bar, Kiln::MeshKind::Box, tuning.stripeColor, { -size.x * 0.18f, 0.12f, 0.0f },
            { size.x * 0.3f, 0.16f, 0.3f });
        MeshPiece(scene, "Beacon", bar, Kiln::MeshKind::Box, tuning.beaconBlue, { size.x * 0.18f, 0.12f, 0.0f },
            { size.x * 0.3f, 0.16f, 0.3f });

        const float halfX = size.x * 0.5f;
        const float axle = size.z * 0.32f;
        const Kiln::Vector3 wheelAt[4] = {
            { -halfX, tuning.wheelRadius, axle },
            { halfX, tuning.wheelRadius, axle },
            { -halfX, tuning.wheelRadius, -axle },
            { halfX, tuning.wheelRadius, -axle },
        };
        const char* wheelNames[4] = { "WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight" };
        for (int i = 0; i < 4; ++i) {
            // The wheel object is the steering pivot; the tyre lies on its side within it, its axis
            // (the unit cylinder's y) along the axle, and rolls about that axis.
            Kiln::GameObject& wheel = scene.CreateObject(wheelNames[i], &root);
            wheel.Transform().SetLocalPosition(wheelAt[i]);
            Kiln::GameObject& tyre = MeshPiece(scene, TyreNames[i], wheel, Kiln::MeshKind::Cylinder, tuning.tyreColor,
                { 0.0f, 0.0f, 0.0f }, { tuning.wheelRadius * 2.0f, 0.35f, tuning.wheelRadius * 2.0f });
            tyre.Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, 0.0f, 90.0f));
            // A hub with one bar across it, so the roll shows.
            MeshPiece(scene, "Hub", tyre, Kiln::MeshKind::Cylinder, tuning.hubColor, { 0.0f, 0.0f, 0.0f },
                { tuning.wheelRadius * 1.1f, 0.38f, tuning.wheelRadius * 1.1f });
            MeshPiece(scene, "Spoke", tyre, Kiln::MeshKind::Box, tuning.tyreColor, { 0.0f, 0.0f, 0.0f },
                { tuning.wheelRadius * 1.0f, 0.4f, tuning.wheelRadius * 0.2f });
            parts.wheelObjects[static_cast<std::size_t>(i)] = &wheel;
        }

        // The wheels roll by the distance the car covers along its facing: a state that reads the
        // body's velocity each frame, so a car pushed against a wall spins nothing.
        parts.wheelAnimator = &root.AddComponent<Kiln::Animator>();
        Kiln::Animator& wheelAnimator = *parts.wheelAnimator;
        wheelAnimator.SetBlendDuration(0.0f);
        int tyres[4] {};
        for (int i = 0; i < 4; ++i)
            tyres[i] = wheelAnimator.AddBone(TyreNames[i]);
        Kiln::Rigidbody* carBody = parts.body;
        Kiln::GameObject* car = &root;
        const float radius = tuning.wheelRadius;
        wheelAnimator.AddState(WheelRollState, 0,
            [tyres, carBody, car, radius, angle = 0.0f, last = 0.0f](float time, Kiln::Pose& pose) mutable {
                // The state's clock restarts when the car is switched back on.
                const float dt = time >= last ? time - last : time;
                last = time;
                const float speed = glm::dot(carBody->Velocity(), car->Transform().Forward());
                angle = std::fmod(angle + speed * dt / radius, 2.0f * Kiln::Math::Pi);
                // The tyre's own y is the axle pointing to the car's -x, so forward is a negative
                // turn about it.
                const Kiln::Quaternion roll = Kiln::Math::Euler(0.0f, -angle * Kiln::Math::Rad2Deg, 0.0f);
                for (int tyre : tyres)
                    pose.Bone(tyre).rotation = roll;
            });

        // The back door zone: just behind the car, the width of the car.
        Kiln::GameObject& zone = scene.CreateObject("BackDoorZone", &root);
        const bool zonePlaced = tuning.backDoorZoneCenter != Kiln::Vector3 { 0.0f, 0.0f, 0.0f };
        zone.Transform().SetLocalPosition(zonePlaced
                ? tuning.backDoorZoneCenter
                : Kiln::Vector3 { 0.0f, size.y * 0.5f, -size.z * 0.5f - tuning.backDoorZoneDepth * 0.5f });
        Kiln::BoxCollider& zoneBox = zone.AddComponent<Kiln::BoxCollider>();
        const Kiln::Vector2 widthHeight = tuning.backDoorZoneWidthHeight;
        zoneBox.SetSize({ widthHeight.x > 0.0f ? widthHeight.x : size.x, widthHeight.y > 0.0f ? widthHeight.y : size.y,
            tuning.backDoorZoneDepth });
        zoneBox.SetIsTrigger(true);
        parts.receiveZone = &zone.AddComponent<AmbulanceRecieveZone>();

        parts.receiverPoint = &scene.CreateObject("ReceiverPoint", &root);
        parts.receiverPoint->Transform().SetLocalPosition(tuning.receiverPoint);
        parts.cameraPivot = &scene.CreateObject("CameraPivot", &root);
        parts.cameraPivot->Transform().SetLocalPosition(tuning.cameraPivot);
        parts.cameraPivot->Transform().SetLocalRotation(
            Kiln::Math::LookRotation(-tuning.cameraPivot + Kiln::Vector3 { 0.0f, 0.0f, 2.0f }));
        parts.exitPoint = &scene.CreateObject("ExitPoint", &root);
        parts.exitPoint->Transform().SetLocalPosition(tuning.exitPoint);

        // Back doors, hinged at the rear corners; closed, each covers half of the back.
        Kiln::GameObject& doors = scene.CreateObject("Doors", &root);
        doors.Transform().SetLocalPosition({ 0.0f, lift, -size.z * 0.5f - 0.03f });
        const float doorHeight = size.y - lift - 0.2f;
        parts.leftDoor = &scene.CreateObject("LeftDoor", &doors);
        parts.leftDoor->Transform().SetLocalPosition({ -halfX, 0.0f, 0.0f });
        DoorLook(scene, *parts.leftDoor, tuning, 1.0f, halfX, doorHeight);
        parts.rightDoor = &scene.CreateObject("RightDoor", &doors);
        parts.rightDoor->Transform().SetLocalPosition({ halfX, 0.0f, 0.0f });
        DoorLook(scene, *parts.rightDoor, tuning, -1.0f, halfX, doorHeight);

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
        const float swingTime = tuning.doorSwingTime;
        animator.AddState(
            AmbulanceDoorAnimator::OpenDoorState, 0, [left, right, swing, swingTime](float time, Kiln::Pose& pose) {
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
        parts.brake = &root.AddComponent<ParkingBrake>();
        parts.brake->SetMovement(parts.movement);

        parts.wheels = &root.AddComponent<AmbulanceWheelsAnimation>();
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
        parts.receiveZone->SetAmbulance(parts.ambulance);
        parts.doors->SetAmbulance(parts.ambulance);
        MarkSilhouette(root, tuning.silhouetteColor);
        // A loaded patient is the car's until the hospital takes it, the walk in included: it
        // takes the car's silhouette, so the car's is not drawn over it where it stands in front.
        Ambulance* ambulance = parts.ambulance;
        ambulance->RecievedPatient.Subscribe([ambulance, silhouette = tuning.silhouetteColor](int) {
            if (!ambulance->Patients().empty())
                MarkSilhouette(ambulance->Patients().back()->Object(), silhouette);
        });
    });
    return parts;
}

} // namespace Orv::Wardhopper
