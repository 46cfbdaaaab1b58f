/*
 * Builds the paramedic the player steers: a physics body with its colliders, a box-limbed look
 * posed by code, the components for walking and carrying patients, and a camera pivot beside it.
 * BuildParamedic makes the root first, then the parts that others need, such as the stack points
 * and wait indicators, and then the components that are given pointers to them. The poses are
 * small functions of time registered with the animator, which CharacterAnimatorSwitch chooses
 * between from the movement and the stacker. PlaceParamedic moves the finished paramedic and its
 * camera pivot together.
 */
#include "city/ParamedicTemplate.h"

#include "animation/Animator.h"
#include "character/Character.h"
#include "character/CharacterAnimatorSwitch.h"
#include "character/CharacterMovement.h"
#include "character/ObjectFollower.h"
#include "character/RigidbodyMover.h"
#include "patients/PatientsStacker.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <cmath>

namespace Orv::Wardhopper {
namespace {

constexpr Kiln::Color Uniform { 0.18f, 0.45f, 0.85f, 1.0f };
constexpr Kiln::Color Trousers { 0.10f, 0.20f, 0.42f, 1.0f };
constexpr Kiln::Color Skin { 0.96f, 0.78f, 0.62f, 1.0f };
constexpr const char* CarryState = "Carry";
// Radians per second of the running stride, and its swing in degrees.
constexpr float StrideRate = 11.0f;
constexpr float LegSwing = 35.0f;
constexpr float ArmSwing = 30.0f;
// Degrees the arms are raised to hold the stack above the shoulders.
constexpr float CarryRaise = 165.0f;
constexpr Kiln::Color IndicatorBack { 0.05f, 0.07f, 0.12f, 0.45f };
constexpr Kiln::Color IndicatorFill { 0.27f, 0.78f, 0.44f, 1.0f };

Kiln::Image& IndicatorImage(
    Kiln::Scene& scene, Kiln::GameObject* canvas, const char* name, float size, const Kiln::Color& color)
{
    Kiln::GameObject& object = scene.CreateObject(name, canvas);
    object.AddComponent<Kiln::UiRect>().SetSize({ size, size });
    Kiln::Image& image = object.AddComponent<Kiln::Image>();
    image.SetShape(Kiln::UiShape::Circle);
    image.SetColor(color);
    // Hidden until a pick-up wait shows it over its patient.
    object.SetActive(false);
    return image;
}

// A limb: a pivot at the joint (the animator's bone) with its mesh hanging below it.
Kiln::GameObject& Limb(Kiln::Scene& scene, const char* name, Kiln::GameObject& root, const Kiln::Vector3& joint,
    const Kiln::Vector3& size, const Kiln::Color& color)
{
    // The mesh is lowered by half its length, so its top end is at the joint and turning the pivot
    // swings the limb from there instead of about its middle.
    Kiln::GameObject& pivot = scene.CreateObject(name, &root);
    pivot.Transform().SetLocalPosition(joint);
    Kiln::GameObject& mesh = scene.CreateObject("Mesh", &pivot);
    mesh.Transform().SetLocalPosition({ 0.0f, -size.y * 0.5f, 0.0f });
    mesh.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, color).SetMeshScale(size);
    return pivot;
}

// The look, sized by the body's capsule, and the animator that poses it.
Kiln::Animator& BuildLook(Kiln::Scene& scene, Kiln::GameObject& root, const ParamedicTuning& tuning)
{
    const float h = tuning.bodyHeight;
    const float r = tuning.bodyRadius;
    Kiln::GameObject& torso = scene.CreateObject("Torso", &root);
    torso.Transform().SetLocalPosition({ 0.0f, h * 0.64f, 0.0f });
    torso.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Capsule, Uniform)
        .SetMeshScale({ r * 2.0f, h * 0.45f, r * 1.5f });
    // A child of the torso, so it rises and falls with the breath and the bob; the limbs hang from
    // the root and keep their joints still.
    Kiln::GameObject& head = scene.CreateObject("Head", &torso);
    head.Transform().SetLocalPosition({ 0.0f, h * 0.3f, 0.0f });
    head.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, Skin).SetMeshScale(Kiln::Vector3 { h * 0.16f });
    const float shoulder = h * 0.8f;
    // The legs are as long as the hip is high, so they just reach the ground: with a height of 1.8
    // the hip is at 0.81 and the leg is 0.81 long. The arms hang from 1.44 down to about 0.76.
    const float hip = h * 0.45f;
    const Kiln::Vector3 arm { r * 0.4f, h * 0.38f, r * 0.4f };
    const Kiln::Vector3 leg { r * 0.5f, hip, r * 0.5f };
    Limb(scene, "ArmLeft", root, { -r * 1.2f, shoulder, 0.0f }, arm, Uniform);
    Limb(scene, "ArmRight", root, { r * 1.2f, shoulder, 0.0f }, arm, Uniform);
    Limb(scene, "LegLeft", root, { -r * 0.45f, hip, 0.0f }, leg, Trousers);
    Limb(scene, "LegRight", root, { r * 0.45f, hip, 0.0f }, leg, Trousers);

    Kiln::Animator& animator = root.AddComponent<Kiln::Animator>();
    animator.SetBlendDuration(tuning.poseBlend);
    // Bones are named after the child objects made above, so a rename has to be done in both
    // places. The states below capture the returned indices by value, since the poses run long
    // after this function has ended.
    const int body = animator.AddBone("Torso");
    const int armLeft = animator.AddBone("ArmLeft");
    const int armRight = animator.AddBone("ArmRight");
    const int legLeft = animator.AddBone("LegLeft");
    const int legRight = animator.AddBone("LegRight");
    // Standing first: the default, so the paramedic stands whenever it wakes. A slow breath.
    animator.AddState(CharacterAnimatorSwitch::IdleState, 0,
        [body](float time, Kiln::Pose& pose) { pose.Bone(body).position.y = 0.015f * std::sin(time * 2.0f); });
    // Legs and arms swing against each other; the body bobs twice per stride.
    const float bob = h * 0.02f;
    animator.AddState(CharacterAnimatorSwitch::RunState, 0,
        [body, armLeft, armRight, legLeft, legRight, bob](float time, Kiln::Pose& pose) {
            // One full stride lasts 2π / 11, about 0.57 seconds. At its peak the left leg is at
            // +35 degrees and the left arm at -30, with the right side mirrored.
            const float swing = std::sin(time * StrideRate);
            // The absolute value gives two rises per stride, one for each step, and keeps the body
            // from dipping below its standing height.
            pose.Bone(body).position.y = bob * std::abs(swing);
            pose.Bone(legLeft).rotation = Kiln::Math::Euler(LegSwing * swing, 0.0f, 0.0f);
            pose.Bone(legRight).rotation = Kiln::Math::Euler(-LegSwing * swing, 0.0f, 0.0f);
            pose.Bone(armLeft).rotation = Kiln::Math::Euler(-ArmSwing * swing, 0.0f, 0.0f);
            pose.Bone(armRight).rotation = Kiln::Math::Euler(ArmSwing * swing, 0.0f, 0.0f);
        });
    // Only the arms: the legs keep running or standing beneath.
    animator.AddState(CarryState, CharacterAnimatorSwitch::CarryingLayer, [armLeft, armRight](float, Kiln::Pose& pose) {
        // A held pose that ignores time. From hanging straight down, 180 degrees would point the
        // arms straight up, so 165 leaves them 15 degrees short of that.
        pose.Bone(armLeft).rotation = Kiln::Math::Euler(CarryRaise, 0.0f, 0.0f);
        pose.Bone(armRight).rotation = Kiln::Math::Euler(CarryRaise, 0.0f, 0.0f);
    });
    return animator;
}

} // namespace

// Both moves are in local space, so the shift suits the pivot only while it has the same parent as
// the root, as BuildParamedic arranges. The camera keeps its offset: a move from { 0, 0, 0 } to {
// 5, 0, 2 } takes a pivot at { 0, 19, -17 } to { 5, 19, -15 }.
void PlaceParamedic(const ParamedicParts& parts, const Kiln::Vector3& position)
{
    // Read before the move; afterwards the difference would be zero and the pivot would stay
    // behind.
    const Kiln::Vector3 from = parts.root->Transform().LocalPosition();
    parts.root->Transform().SetLocalPosition(position);
    if (parts.cameraPivot)
        parts.cameraPivot->Transform().SetLocalPosition(
            parts.cameraPivot->Transform().LocalPosition() + position - from);
}

// The root is left at its parent's origin; PlaceParamedic puts it elsewhere.
ParamedicParts BuildParamedic(Kiln::Scene& scene, const ParamedicLinks& links, const ParamedicTuning& tuning)
{
    ParamedicParts parts;
    parts.camera = links.camera;
    Kiln::GameObject& root = scene.CreateObject("Paramedic", links.parent);
    parts.root = &root;

    Kiln::Rigidbody& body = root.AddComponent<Kiln::Rigidbody>();
    body.SetMass(tuning.bodyMass);
    body.SetUseGravity(tuning.useGravity);
    // Walked by moves every step: no drift between them, and contacts never tip it over.
    body.SetMoveDriven(true);
    // Locks x and z but leaves y free, so the body can still turn to face its way.
    body.SetRotationLocks({ true, false, true });
    parts.body = &body;

    Kiln::CapsuleCollider& capsule = root.AddComponent<Kiln::CapsuleCollider>();
    capsule.SetRadius(tuning.bodyRadius);
    capsule.SetHeight(tuning.bodyHeight);
    // Raised by half the height, which puts the root at the feet.
    capsule.SetCenter({ 0.0f, tuning.bodyHeight * 0.5f, 0.0f });
    parts.capsule = &capsule;

    Kiln::Animator& animator = BuildLook(scene, root, tuning);
    parts.animator = &animator;

    Kiln::GameObject& reachObject = scene.CreateObject("Reach", &root);
    Kiln::SphereCollider& reach = reachObject.AddComponent<Kiln::SphereCollider>();
    reach.SetRadius(tuning.reachRadius);
    reach.SetCenter(tuning.reachCenter);
    reach.SetIsTrigger(true);
    parts.reach = &reach;

    // Thinner than the body and clear of the ground: the solid capsule keeps the car's own box
    // out of it, so only the ambulance's trigger volume around the car reaches it.
    Kiln::GameObject& sensorObject = scene.CreateObject("CarSensor", &root);
    Kiln::CapsuleCollider& sensor = sensorObject.AddComponent<Kiln::CapsuleCollider>();
    // The height loses twice what the radius loses, so the sensor is inset evenly. With a radius
    // of 0.3 and a height of 1.8 it gets 0.198 and 1.596, which leaves about 0.1 at the sides,
    // above the ground and below the top.
    const float sensorRadius = tuning.bodyRadius * 0.66f;
    sensor.SetRadius(sensorRadius);
    sensor.SetHeight(tuning.bodyHeight - 2.0f * (tuning.bodyRadius - sensorRadius));
    sensor.SetCenter({ 0.0f, tuning.bodyHeight * 0.5f, 0.0f });
    sensor.SetIsTrigger(true);
    parts.carSensor = &sensor;
    // On the sensor's object and not on the root, so a component lookup on the object of the
    // touched collider finds it.
    parts.character = &sensorObject.AddComponent<Character>();

    parts.stackStartPoint = &scene.CreateObject("StackStartPoint", &root);
    parts.stackStartPoint->Transform().SetLocalPosition(tuning.stackStartPoint);
    parts.maxCapacityAnchor = &scene.CreateObject("MaxCapacityAnchor", &root);
    parts.maxCapacityAnchor->Transform().SetLocalPosition(tuning.maxCapacityAnchor);

    // Made before the fill circle, so the fill draws over it. Both have the same size, and the
    // dark disc shows wherever the fill has not yet come round.
    parts.stackWaitBG = &IndicatorImage(scene, links.canvas, "StackWaitBG", tuning.indicatorSize, IndicatorBack);
    parts.stackWaitFillCircle
        = &IndicatorImage(scene, links.canvas, "StackWaitFillCircle", tuning.indicatorSize, IndicatorFill);
    parts.stackWaitFillCircle->SetRadialFill(true);

    // Added once the stack points and both indicators exist, because it is handed pointers to
    // them.
    PatientsStacker& stacker = root.AddComponent<PatientsStacker>();
    stacker.SetAmbulance(links.ambulance);
    stacker.SetStackStartPoint(parts.stackStartPoint);
    stacker.SetStackWaitTime(tuning.stackWaitTime);
    stacker.SetStackWaitBG(parts.stackWaitBG);
    stacker.SetStackWaitFillCircle(parts.stackWaitFillCircle);
    stacker.SetCamera(links.camera);
    stacker.SetMaxCapacityAnchor(parts.maxCapacityAnchor);
    stacker.SetCharacterCapacity(tuning.baseCapacity);
    parts.stacker = &stacker;

    parts.mover = &root.AddComponent<RigidbodyMover>();
    parts.movement = &root.AddComponent<CharacterMovement>();
    parts.movement->SetInput(links.input);
    parts.movement->SetSpeed(tuning.speed);
    parts.animatorSwitch = &root.AddComponent<CharacterAnimatorSwitch>();
    // The stacker is what counts as the character here, not the Character component on the sensor;
    // the movement goes in as the controller.
    parts.animatorSwitch->SetCharacter(&stacker);
    parts.animatorSwitch->SetController(parts.movement);

    // Beside the paramedic, not under it: a child would spin with every turn and go dark with it
    // when the paramedic gets into the ambulance.
    Kiln::GameObject& pivot = scene.CreateObject("CharacterCameraPivot", links.parent);
    // Root and pivot share a parent, so the two local positions can be added directly.
    pivot.Transform().SetLocalPosition(root.Transform().LocalPosition() + tuning.cameraPivot);
    // Both tuning points are offsets from the paramedic, so their difference is the view direction
    // wherever it stands.
    pivot.Transform().SetLocalRotation(Kiln::Math::LookRotation(tuning.cameraLookAt - tuning.cameraPivot));
    parts.cameraPivot = &pivot;
    parts.cameraFollower = &pivot.AddComponent<ObjectFollower>();
    parts.cameraFollower->SetTarget(&root);
    return parts;
}

} // namespace Orv::Wardhopper
