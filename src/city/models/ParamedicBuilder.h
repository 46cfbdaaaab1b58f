#pragma once
// The paramedic: the player's walking body and what it carries.
//
// Tree (names as in the scene):
//   Paramedic          dynamic Rigidbody (turns only about the vertical axis, never tips over),
//                      solid CapsuleCollider standing on its feet, PatientsStacker, the walking
//                      (RigidbodyMover, CharacterMovement reading the joystick) and the Animator
//                      with its CharacterAnimatorSwitch
//     Torso (with Head), ArmLeft, ArmRight, LegLeft, LegRight
//                      the look, and the animator's bones: "Idle" and "Run" on layer 0, and on
//                      layer 1 "Carry", whose weight puts the arms up to hold the stack
//     Reach            trigger SphereCollider: the volume that touches patients and receive zones
//     CarSensor        trigger CapsuleCollider inside the body, with Character: it meets the
//                      ambulance's trigger volume around the car but never the car's own body
//                      (the solid capsule keeps it out), so each approach is told once
//     StackStartPoint  base of the stack on the back; stacked patients become its children and
//                      take the paramedic's silhouette (ParamedicTuning::silhouetteColor)
//     MaxCapacityAnchor where the "max" marker appears over the head
//   CharacterCameraPivot (beside the paramedic, under the same parent)
//                      the camera's mount while walking; an ObjectFollower keeps it at its offset
//                      from the paramedic without turning when the paramedic turns
//   <canvas>/StackWaitBG, <canvas>/StackWaitFillCircle
//                      the pick-up indicator's two images, switched off until a wait runs
//
// The builder returns the parts so that callers (the city, tests, benchmarks) reach them without
// searching.
#include "math/Math.h"

#include <cstdint>

namespace Kiln {
class Animator;
class Camera;
class CapsuleCollider;
class GameObject;
class Image;
class Rigidbody;
class Scene;
class SphereCollider;
} // namespace Kiln

namespace Orv::Wardhopper {

class Character;
class CharacterAnimatorSwitch;
class CharacterMovement;
class IDistrictInteractor;
class ObjectFollower;
class PatientsStacker;
class RigidbodyMover;
class TouchInput;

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
    // Walking speed before any upgrade, world units per second (walked at 1.01 x this on flat
    // ground); upgrades add to it.
    float speed = 5.0f;
    // Seconds of the cross-fades between poses and of the carrying pose coming on or off.
    float poseBlend = 0.15f;
    // What shows of the paramedic through a building between it and the camera: the uniform's
    // blue, lightened, over half of what hides it.
    Kiln::Color silhouetteColor { 0.40f, 0.72f, 1.0f, 0.6f };
    // The walking camera's mount relative to the paramedic (world axes: it does not turn with
    // the paramedic), and the point ahead of the paramedic it looks at.
    Kiln::Vector3 cameraPivot { 0.0f, 19.0f, -17.0f };
    Kiln::Vector3 cameraLookAt { 0.0f, 0.0f, 3.0f };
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
    // The joystick the paramedic walks by; none leaves it standing unless something else moves
    // its body.
    TouchInput* input = nullptr;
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
    RigidbodyMover* mover = nullptr;
    CharacterMovement* movement = nullptr;
    Kiln::Animator* animator = nullptr;
    CharacterAnimatorSwitch* animatorSwitch = nullptr;
    Kiln::CapsuleCollider* carSensor = nullptr;
    Character* character = nullptr;
    Kiln::GameObject* cameraPivot = nullptr;
    ObjectFollower* cameraFollower = nullptr;
};

// Builds the paramedic at the parent's origin (place it with PlaceParamedic). Call inside the
// scene's build, or before its first frame: components wake with the scene.
ParamedicParts BuildParamedic(Kiln::Scene& scene, const ParamedicLinks& links, const ParamedicTuning& tuning = {});

// Puts the paramedic at `position` (local to its parent) and its camera pivot with it. Before the
// first frame use this rather than moving the root alone: the pivot measures its offset from the
// paramedic on its first frame, and would keep a root's move as part of it.
void PlaceParamedic(const ParamedicParts& parts, const Kiln::Vector3& position);

} // namespace Orv::Wardhopper
