#include "city/models/ParamedicBuilder.h"

#include "animation/Animator.h"
#include "character/Character.h"
#include "character/CharacterAnimatorSwitch.h"
#include "character/CharacterMovement.h"
#include "character/ObjectFollower.h"
#include "character/RigidbodyMover.h"
#include "city/models/MeshPiece.h"
#include "city/screens/UiParts.h"
#include "patients/Patient.h"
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
constexpr Kiln::Color Badge { 0.98f, 0.98f, 0.98f, 1.0f };
constexpr Kiln::Color BadgeCross { 0.86f, 0.16f, 0.18f, 1.0f };
constexpr Kiln::Color Shoes { 0.12f, 0.12f, 0.14f, 1.0f };
constexpr const char* CarryState = "Carry";
// Radians per second of the running stride, and its swing in degrees.
constexpr float StrideRate = 11.0f;
constexpr float LegSwing = 35.0f;
constexpr float ArmSwing = 30.0f;
// Degrees the arms are raised to hold the stack above the shoulders, spread apart to hold it by its
// sides, and the give of the weight at each step.
constexpr float CarryRaise = 165.0f;
constexpr float CarrySpread = 12.0f;
constexpr float CarryGive = 4.0f;
// Degrees the standing arms hang out from the body, and the running body leans forward.
constexpr float IdleArmOut = 6.0f;
constexpr float RunLean = 8.0f;
// The pick-up indicator over the patient waited for: a veil that the fill turns green.
constexpr Kiln::Color IndicatorBack = Palette::Veil;
constexpr Kiln::Color IndicatorFill = Palette::Green;

// Over the 3D view, beside the paramedic: an overlay, so a finger put down on it still steers.
Kiln::Image& IndicatorImage(
    Kiln::Scene& scene, Kiln::GameObject* canvas, const char* name, float size, const Kiln::Color& color)
{
    Kiln::GameObject& object = scene.CreateObject(name, canvas);
    object.AddComponent<Kiln::UiRect>().SetSize({ size, size });
    Kiln::Image& image = UiParts::Overlay(object, Kiln::UiShape::Circle, color);
    // Hidden until a pick-up wait shows it over its patient.
    object.SetActive(false);
    return image;
}

// A limb: a pivot at the joint (the animator's bone) with a rounded sleeve hanging below it and a
// hand or a shoe at its end.
Kiln::GameObject& Limb(Kiln::Scene& scene, const char* name, Kiln::GameObject& root, const Kiln::Vector3& joint,
    const Kiln::Vector3& size, const Kiln::Color& color, bool leg)
{
    Kiln::GameObject& pivot = scene.CreateObject(name, &root);
    pivot.Transform().SetLocalPosition(joint);
    // The unit capsule is 2 tall: half the limb's length in y fills it.
    MeshPiece(scene, "Mesh", pivot, Kiln::MeshKind::Capsule, color, { 0.0f, -size.y * 0.5f, 0.0f },
        { size.x, size.y * 0.5f, size.z });
    if (leg)
        MeshPiece(scene, "Shoe", pivot, Kiln::MeshKind::Box, Shoes, { 0.0f, -size.y + 0.04f, size.z * 0.3f },
            { size.x * 1.1f, 0.1f, size.z * 1.7f });
    else
        MeshPiece(
            scene, "Hand", pivot, Kiln::MeshKind::Box, Skin, { 0.0f, -size.y, 0.0f }, Kiln::Vector3 { size.x * 1.1f });
    return pivot;
}

// A white square with a red cross, flat against a surface facing +z (or -z when `back`).
void CrossBadge(Kiln::Scene& scene, Kiln::GameObject& parent, const Kiln::Vector3& at, float size, bool back)
{
    const float facing = back ? -1.0f : 1.0f;
    Kiln::GameObject& badge = scene.CreateObject("Cross", &parent);
    badge.Transform().SetLocalPosition(at);
    MeshPiece(scene, "Patch", badge, Kiln::MeshKind::Box, Badge, {}, { size, size, 0.02f });
    const float bar = size * 0.25f;
    const Kiln::Vector3 ahead { 0.0f, 0.0f, 0.012f * facing };
    MeshPiece(scene, "Bar", badge, Kiln::MeshKind::Box, BadgeCross, ahead, { size * 0.75f, bar, 0.02f });
    MeshPiece(scene, "Post", badge, Kiln::MeshKind::Box, BadgeCross, ahead, { bar, size * 0.75f, 0.02f });
}

// The look, sized by the body's capsule, and the animator that poses it.
Kiln::Animator& BuildLook(Kiln::Scene& scene, Kiln::GameObject& root, const ParamedicTuning& tuning)
{
    // Proportions of a chunky figure 1.8 m tall (the body's height), read from above: a big head,
    // a short body, and limbs thick enough to see swing.
    const float h = tuning.bodyHeight;
    const float r = tuning.bodyRadius;
    const float hip = h * 0.47f;
    const float shoulder = h * 0.76f;
    const Kiln::Vector3 torsoSize { r * 1.9f, h * 0.38f, r * 1.3f };
    Kiln::GameObject& torso = scene.CreateObject("Torso", &root);
    torso.Transform().SetLocalPosition({ 0.0f, h * 0.62f, 0.0f });
    MeshPiece(
        scene, "Mesh", torso, Kiln::MeshKind::Capsule, Uniform, {}, { torsoSize.x, torsoSize.y * 0.5f, torsoSize.z });
    // A white belt with the cross on the chest and on the back, where it shows under the stack.
    MeshPiece(scene, "Belt", torso, Kiln::MeshKind::Cylinder, Badge, { 0.0f, -torsoSize.y * 0.22f, 0.0f },
        { torsoSize.x * 1.03f, 0.06f, torsoSize.z * 1.05f });
    CrossBadge(scene, torso, { 0.0f, torsoSize.y * 0.08f, torsoSize.z * 0.5f + 0.01f }, torsoSize.x * 0.4f, false);
    CrossBadge(scene, torso, { 0.0f, torsoSize.y * 0.08f, -torsoSize.z * 0.5f - 0.01f }, torsoSize.x * 0.4f, true);

    const float headSize = h * 0.22f;
    Kiln::GameObject& head = scene.CreateObject("Head", &torso);
    head.Transform().SetLocalPosition({ 0.0f, torsoSize.y * 0.5f + headSize * 0.5f, 0.0f });
    head.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, Skin).SetMeshScale(Kiln::Vector3 { headSize });
    // A cap in the uniform's colour with its peak forward, so the facing reads from above.
    MeshPiece(scene, "Cap", head, Kiln::MeshKind::Cylinder, Uniform, { 0.0f, headSize * 0.33f, -headSize * 0.04f },
        { headSize * 0.96f, headSize * 0.32f, headSize * 0.96f });
    MeshPiece(scene, "Peak", head, Kiln::MeshKind::Box, Uniform, { 0.0f, headSize * 0.2f, headSize * 0.45f },
        { headSize * 0.7f, 0.03f, headSize * 0.35f });

    const Kiln::Vector3 arm { r * 0.5f, h * 0.34f, r * 0.5f };
    const Kiln::Vector3 leg { r * 0.62f, hip - 0.06f, r * 0.62f };
    Limb(scene, "ArmLeft", root, { -(torsoSize.x * 0.5f + arm.x * 0.5f), shoulder, 0.0f }, arm, Uniform, false);
    Limb(scene, "ArmRight", root, { torsoSize.x * 0.5f + arm.x * 0.5f, shoulder, 0.0f }, arm, Uniform, false);
    Limb(scene, "LegLeft", root, { -r * 0.4f, hip, 0.0f }, leg, Trousers, true);
    Limb(scene, "LegRight", root, { r * 0.4f, hip, 0.0f }, leg, Trousers, true);

    Kiln::Animator& animator = root.AddComponent<Kiln::Animator>();
    animator.SetBlendDuration(tuning.poseBlend);
    const int body = animator.AddBone("Torso");
    const int armLeft = animator.AddBone("ArmLeft");
    const int armRight = animator.AddBone("ArmRight");
    const int legLeft = animator.AddBone("LegLeft");
    const int legRight = animator.AddBone("LegRight");
    const int headBone = animator.AddBone("Head");
    // Standing first: the default, so the paramedic stands whenever it wakes. A slow breath, the
    // arms hanging a little out and drifting with it.
    animator.AddState(CharacterAnimatorSwitch::IdleState, 0, [body, armLeft, armRight](float time, Kiln::Pose& pose) {
        const float breath = std::sin(time * 2.0f);
        pose.Bone(body).position.y = 0.015f * breath;
        pose.Bone(armLeft).rotation = Kiln::Math::Euler(0.0f, 0.0f, -IdleArmOut - 2.0f * breath);
        pose.Bone(armRight).rotation = Kiln::Math::Euler(0.0f, 0.0f, IdleArmOut + 2.0f * breath);
    });
    // Legs and arms swing against each other; the body bobs twice per stride and leans into the
    // run, the head nodding back against the lean.
    const float bob = h * 0.025f;
    const Kiln::Quaternion lean = Kiln::Math::Euler(RunLean, 0.0f, 0.0f);
    const Kiln::Quaternion nod = Kiln::Math::Euler(-RunLean * 0.6f, 0.0f, 0.0f);
    animator.AddState(CharacterAnimatorSwitch::RunState, 0,
        [body, armLeft, armRight, legLeft, legRight, headBone, bob, lean, nod](float time, Kiln::Pose& pose) {
            const float swing = std::sin(time * StrideRate);
            Kiln::BonePose& torsoPose = pose.Bone(body);
            torsoPose.position.y = bob * std::abs(swing);
            torsoPose.rotation = lean;
            pose.Bone(headBone).rotation = nod;
            pose.Bone(legLeft).rotation = Kiln::Math::Euler(LegSwing * swing, 0.0f, 0.0f);
            pose.Bone(legRight).rotation = Kiln::Math::Euler(-LegSwing * swing, 0.0f, 0.0f);
            pose.Bone(armLeft).rotation = Kiln::Math::Euler(-ArmSwing * swing, 0.0f, 0.0f);
            pose.Bone(armRight).rotation = Kiln::Math::Euler(ArmSwing * swing, 0.0f, 0.0f);
        });
    // Only the arms: the legs keep running or standing beneath. The arms reach up and back to the
    // stack and give a little with each stride, as under a weight.
    animator.AddState(
        CarryState, CharacterAnimatorSwitch::CarryingLayer, [armLeft, armRight](float time, Kiln::Pose& pose) {
            const float give = CarryGive * std::sin(time * StrideRate * 2.0f);
            pose.Bone(armLeft).rotation = Kiln::Math::Euler(CarryRaise + give, 0.0f, -CarrySpread);
            pose.Bone(armRight).rotation = Kiln::Math::Euler(CarryRaise + give, 0.0f, CarrySpread);
        });
    return animator;
}

} // namespace

void PlaceParamedic(const ParamedicParts& parts, const Kiln::Vector3& position)
{
    const Kiln::Vector3 from = parts.root->Transform().LocalPosition();
    parts.root->Transform().SetLocalPosition(position);
    if (parts.cameraPivot)
        parts.cameraPivot->Transform().SetLocalPosition(
            parts.cameraPivot->Transform().LocalPosition() + position - from);
}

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
    body.SetRotationLocks({ true, false, true });
    parts.body = &body;

    Kiln::CapsuleCollider& capsule = root.AddComponent<Kiln::CapsuleCollider>();
    capsule.SetRadius(tuning.bodyRadius);
    capsule.SetHeight(tuning.bodyHeight);
    capsule.SetCenter({ 0.0f, tuning.bodyHeight * 0.5f, 0.0f });
    parts.capsule = &capsule;

    Kiln::Animator& animator = BuildLook(scene, root, tuning);
    parts.animator = &animator;
    MarkSilhouette(root, tuning.silhouetteColor);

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
    const float sensorRadius = tuning.bodyRadius * 0.66f;
    sensor.SetRadius(sensorRadius);
    sensor.SetHeight(tuning.bodyHeight - 2.0f * (tuning.bodyRadius - sensorRadius));
    sensor.SetCenter({ 0.0f, tuning.bodyHeight * 0.5f, 0.0f });
    sensor.SetIsTrigger(true);
    parts.carSensor = &sensor;
    parts.character = &sensorObject.AddComponent<Character>();

    parts.stackStartPoint = &scene.CreateObject("StackStartPoint", &root);
    parts.stackStartPoint->Transform().SetLocalPosition(tuning.stackStartPoint);
    parts.maxCapacityAnchor = &scene.CreateObject("MaxCapacityAnchor", &root);
    parts.maxCapacityAnchor->Transform().SetLocalPosition(tuning.maxCapacityAnchor);

    parts.stackWaitBG = &IndicatorImage(scene, links.canvas, "StackWaitBG", tuning.indicatorSize, IndicatorBack);
    parts.stackWaitFillCircle
        = &IndicatorImage(scene, links.canvas, "StackWaitFillCircle", tuning.indicatorSize, IndicatorFill);
    parts.stackWaitFillCircle->SetRadialFill(true);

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
    // A patient on the back is part of the figure the player follows: it takes the paramedic's
    // silhouette, so the stack shows through a house with its carrier, and the carrier's own
    // silhouette is not drawn over the patients it carries. Whoever takes a patient next gives
    // it theirs or takes it off (the ambulance, a district laying it down).
    stacker.StackedPatient.Subscribe(
        [silhouette = tuning.silhouetteColor](Patient& patient) { MarkSilhouette(patient.Object(), silhouette); });

    parts.mover = &root.AddComponent<RigidbodyMover>();
    parts.movement = &root.AddComponent<CharacterMovement>();
    parts.movement->SetInput(links.input);
    parts.movement->SetSpeed(tuning.speed);
    parts.animatorSwitch = &root.AddComponent<CharacterAnimatorSwitch>();
    parts.animatorSwitch->SetCharacter(&stacker);
    parts.animatorSwitch->SetController(parts.movement);

    // Beside the paramedic, not under it: a child would spin with every turn and go dark with it
    // when the paramedic gets into the ambulance.
    Kiln::GameObject& pivot = scene.CreateObject("CharacterCameraPivot", links.parent);
    pivot.Transform().SetLocalPosition(root.Transform().LocalPosition() + tuning.cameraPivot);
    pivot.Transform().SetLocalRotation(Kiln::Math::LookRotation(tuning.cameraLookAt - tuning.cameraPivot));
    parts.cameraPivot = &pivot;
    parts.cameraFollower = &pivot.AddComponent<ObjectFollower>();
    parts.cameraFollower->SetTarget(&root);
    return parts;
}

} // namespace Orv::Wardhopper
