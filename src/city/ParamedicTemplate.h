#pragma once
// The paramedic template: the player's walking body and what it carries.
//
// Tree (names as in the scene):
//   Paramedic          dynamic Rigidbody (turns only about the vertical axis, never tips over),
//                      solid CapsuleCollider standing on its feet, body mesh, PatientsStacker
//     Reach            trigger SphereCollider: the volume that touches patients and receive zones
//     StackStartPoint  base of the stack on the back; stacked patients become its children
//     MaxCapacityAnchor where the "max" marker appears over the head
//   <canvas>/StackWaitBG, <canvas>/StackWaitFillCircle
//                      the pick-up indicator's two images, switched off until a wait runs
//
// The builder returns the parts so that callers (the city, tests, benchmarks) reach them without
// searching, and so that the walking components can join the same root later.
#include "math/Math.h"

#include <cstdint>

namespace Kiln {
class Camera;
class CapsuleCollider;
class GameObject;
class Image;
class Rigidbody;
class Scene;
class SphereCollider;
} // namespace Kiln

namespace Orv::Wardhopper {

class IDistrictInteractor;
class PatientsStacker;

struct ParamedicTuning {
    // Seconds of the pick-up wait; one second fills the indicator's circle exactly once.
    float stackWaitTime = 1.0f;
    // Patients carried before any upgrade; upgrades add to it.
    std::int32_t baseCapacity = 3;
    // Solid body, metres: a capsule standing on the object's origin.
    float bodyRadius = 0.3f;
    float bodyHeight = 1.8f;
    float bodyMass = 70.0f; // kg
    // Off only for worlds with no ground to stand on.
    bool useGravity = true;
    // The touch volume, metres: reaches a little past the body so a patient lying beside the
    // paramedic is touched without being walked over.
    float reachRadius = 1.0f;
    Kiln::Vector3 reachCenter { 0.0f, 0.5f, 0.0f };
    // Local to the root: the stack starts on the back, the marker floats above the head.
    Kiln::Vector3 stackStartPoint { 0.0f, 1.2f, -0.6f };
    Kiln::Vector3 maxCapacityAnchor { 0.0f, 2.4f, 0.0f };
    // Edge of the indicator's square images, canvas units.
    float indicatorSize = 120.0f;
};

// What the paramedic works with but does not own.
struct ParamedicLinks {
    // Gates pick-ups by its room; the real ambulance is built elsewhere.
    IDistrictInteractor* ambulance = nullptr;
    // The game camera: projects the waited-for patient onto the screen for the indicator.
    Kiln::Camera* camera = nullptr;
    // The canvas object the indicator's images are made under.
    Kiln::GameObject* canvas = nullptr;
    // Parent of the root; nullptr makes it a root of the scene.
    Kiln::GameObject* parent = nullptr;
};

struct ParamedicParts {
    Kiln::GameObject* root = nullptr;
    Kiln::Rigidbody* body = nullptr;
    Kiln::CapsuleCollider* capsule = nullptr;
    Kiln::SphereCollider* reach = nullptr;
    PatientsStacker* stacker = nullptr;
    Kiln::GameObject* stackStartPoint = nullptr;
    Kiln::GameObject* maxCapacityAnchor = nullptr;
    Kiln::Image* stackWaitBG = nullptr;
    Kiln::Image* stackWaitFillCircle = nullptr;
    Kiln::Camera* camera = nullptr;
};

// Builds the paramedic at the parent's origin (move the root to place it). Call inside the
// scene's build, or before its first frame: components wake with the scene.
ParamedicParts BuildParamedic(Kiln::Scene& scene, const ParamedicLinks& links, const ParamedicTuning& tuning = {});

} // namespace Orv::Wardhopper
