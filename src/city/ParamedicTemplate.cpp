#include "city/ParamedicTemplate.h"

#include "patients/PatientsStacker.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {
namespace {

constexpr Kiln::Color Uniform { 0.18f, 0.45f, 0.85f, 1.0f };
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

} // namespace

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

    Kiln::GameObject& look = scene.CreateObject("Body", &root);
    look.Transform().SetLocalPosition({ 0.0f, tuning.bodyHeight * 0.5f, 0.0f });
    look.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Capsule, Uniform)
        .SetMeshScale({ tuning.bodyRadius * 2.0f, tuning.bodyHeight, tuning.bodyRadius * 2.0f });

    Kiln::GameObject& reachObject = scene.CreateObject("Reach", &root);
    Kiln::SphereCollider& reach = reachObject.AddComponent<Kiln::SphereCollider>();
    reach.SetRadius(tuning.reachRadius);
    reach.SetCenter(tuning.reachCenter);
    reach.SetIsTrigger(true);
    parts.reach = &reach;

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
    return parts;
}

} // namespace Orv::Wardhopper
