#pragma once
// The ambulance: a white box body on a dynamic rigid body that drives on the ground, with
//  - on the root: the solid body, the car trigger volume around it (the paramedic standing in it
//    is at the car), Ambulance, CarMovement (starting disabled: the paramedic walks first) and
//    the ParkingBrake that holds the car while nobody drives it;
//  - "BackDoorZone": the trigger by the back door with its AmbulanceRecieveZone;
//  - "ReceiverPoint" inside, where loaded patients sit (with the car's silhouette until the
//    hospital takes them); "CameraPivot" above and behind, the camera's mount while driving;
//    "ExitPoint" by the driver's door, where the paramedic gets out;
//  - "Doors": two back doors hinged at the rear corners, swung by the animator states
//    "OpenDoor" / "CloseDoor" through AmbulanceDoorAnimator;
//  - four wheels, the front pair steered by AmbulanceWheelsAnimation; their tyres
//    ("TyreFrontLeft", ...) rolled by the root's animator ("WheelRoll") by the car's speed.
// The car faces the root's +z; the back door is at -z.
#include "math/Math.h"

#include <array>
#include <cstdint>

namespace Kiln {
class Animator;
class GameObject;
class Rigidbody;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class AmbulanceDoorAnimator;
class AmbulanceRecieveZone;
class AmbulanceWheelsAnimation;
class CarMovement;
class DistrictPatientSpawner;
class ParkingBrake;
class PatientsStacker;
class TouchInput;

// The wheel animator's one state.
inline constexpr const char* WheelRollState = "WheelRoll";

struct AmbulanceTuning {
    // Full edge lengths of the body box, metres, standing on the ground.
    Kiln::Vector3 bodySize { 2.4f, 2.2f, 5.0f };
    float mass = 900.0f; // kg
    Kiln::Color bodyColor { 0.97f, 0.97f, 0.97f, 1.0f };
    Kiln::Color stripeColor { 0.86f, 0.16f, 0.18f, 1.0f };
    Kiln::Color glassColor { 0.30f, 0.42f, 0.55f, 1.0f };
    Kiln::Color tyreColor { 0.12f, 0.12f, 0.13f, 1.0f };
    Kiln::Color hubColor { 0.78f, 0.80f, 0.83f, 1.0f };
    Kiln::Color lightColor { 1.0f, 0.95f, 0.70f, 1.0f };
    Kiln::Color beaconBlue { 0.20f, 0.45f, 0.95f, 1.0f };
    // What shows of the car through a building between it and the camera: the stripe's red,
    // lightened (its white body would vanish over a pale wall).
    Kiln::Color silhouetteColor { 1.0f, 0.42f, 0.40f, 0.6f };
    // Metres added on every side of the body for the car trigger volume.
    float carTriggerMargin = 1.2f;
    // The back door trigger: its depth behind the car, metres, and its width and height
    // (zero: the car's own). Its centre, local; all zero: just behind the car, centred.
    float backDoorZoneDepth = 2.0f;
    Kiln::Vector2 backDoorZoneWidthHeight { 0.0f, 0.0f };
    Kiln::Vector3 backDoorZoneCenter { 0.0f, 0.0f, 0.0f };
    // Local positions.
    Kiln::Vector3 receiverPoint { 0.0f, 1.0f, -1.4f };
    Kiln::Vector3 cameraPivot { 0.0f, 18.0f, -15.0f };
    Kiln::Vector3 exitPoint { -2.6f, 0.0f, 0.5f };
    float wheelRadius = 0.45f;
    // Degrees and seconds of the back doors' swing.
    float doorSwing = 110.0f;
    float doorSwingTime = 0.45f;
    // The ambulance and its driving; upgrades add to capacity, speed and acceleration.
    std::int32_t patientsCapacity = 4;
    float maxSpeed = 14.0f; // m/s
    float acceleration = 24.0f;
    float deceleration = 30.0f;
    float rotationSpeed = 4.0f;
};

// What the ambulance needs from the rest of the city; all must outlive it. Any may be null in a
// scene without it (no joystick: the car never steers; no stacker: the doors follow only the
// hospital; no spawner: nothing refills after a transfer; no path point: patients walk straight).
struct AmbulanceLinks {
    TouchInput* input = nullptr;
    PatientsStacker* stacker = nullptr;
    DistrictPatientSpawner* spawner = nullptr;
    Kiln::GameObject* patientPathPoint = nullptr;
};

struct AmbulanceParts {
    Kiln::GameObject* root = nullptr;
    Ambulance* ambulance = nullptr;
    CarMovement* movement = nullptr;
    ParkingBrake* brake = nullptr;
    Kiln::Rigidbody* body = nullptr;
    AmbulanceRecieveZone* receiveZone = nullptr;
    Kiln::GameObject* receiverPoint = nullptr;
    Kiln::GameObject* cameraPivot = nullptr;
    Kiln::GameObject* exitPoint = nullptr;
    AmbulanceDoorAnimator* doors = nullptr;
    Kiln::Animator* doorAnimator = nullptr;
    Kiln::GameObject* leftDoor = nullptr;
    Kiln::GameObject* rightDoor = nullptr;
    AmbulanceWheelsAnimation* wheels = nullptr;
    Kiln::Animator* wheelAnimator = nullptr;
    // Front left, front right, rear left, rear right.
    std::array<Kiln::GameObject*, 4> wheelObjects {};
};

// Builds "Ambulance" at the given world pose under `parent` (nullptr: a root of `scene`), in one
// build, so every part is wired before anything wakes.
AmbulanceParts BuildAmbulance(Kiln::Scene& scene, const Kiln::Vector3& position, const Kiln::Quaternion& rotation,
    const AmbulanceLinks& links, const AmbulanceTuning& tuning = {}, Kiln::GameObject* parent = nullptr);

} // namespace Orv::Wardhopper
