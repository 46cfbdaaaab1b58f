#include "city/models/PatientTemplate.h"

#include "animation/Animator.h"
#include "city/models/MeshPiece.h"
#include "patients/Patient.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <cmath>

namespace Orv::Wardhopper {

namespace {

constexpr Kiln::Color Frame { 0.55f, 0.58f, 0.62f, 1.0f };
constexpr Kiln::Color Mattress { 0.88f, 0.93f, 0.96f, 1.0f };
constexpr Kiln::Color White { 0.98f, 0.98f, 0.98f, 1.0f };
constexpr Kiln::Color Hair { 0.30f, 0.20f, 0.12f, 1.0f };
// Metres: the stretcher's top, and the lying body's half thickness above it.
constexpr float MattressTop = 0.3f;
constexpr float BodyHalfThickness = 0.19f;

// Head toward +z, as the body lies.
void BuildStretcher(Kiln::Scene& scene, Kiln::GameObject& root, const PatientLook& look)
{
    Kiln::GameObject& stretcher = scene.CreateObject("Stretcher", &root);
    const float length = look.colliderSize.z * 0.95f;
    const float width = look.colliderSize.x * 0.72f;
    MeshPiece(scene, "Mattress", stretcher, Kiln::MeshKind::Box, Mattress, { 0.0f, MattressTop - 0.05f, 0.0f },
        { width, 0.1f, length });
    for (float side : { -1.0f, 1.0f })
        MeshPiece(scene, "Rail", stretcher, Kiln::MeshKind::Box, Frame,
            { side * width * 0.5f, MattressTop - 0.08f, 0.0f }, { 0.06f, 0.06f, length + 0.2f });
    for (float side : { -1.0f, 1.0f })
        for (float end : { -1.0f, 1.0f })
            MeshPiece(scene, "Leg", stretcher, Kiln::MeshKind::Box, Frame,
                { side * width * 0.4f, (MattressTop - 0.1f) * 0.5f, end * length * 0.4f },
                { 0.05f, MattressTop - 0.1f, 0.05f });
    MeshPiece(scene, "Pillow", stretcher, Kiln::MeshKind::Box, White, { 0.0f, MattressTop + 0.04f, length * 0.38f },
        { width * 0.8f, 0.1f, 0.3f });
    if (look.drip) {
        // A tall stand beside the head with its bag: the kind that needs it stands out above the rest.
        const Kiln::Vector3 foot { width * 0.5f + 0.05f, 0.0f, length * 0.45f };
        MeshPiece(scene, "DripStand", stretcher, Kiln::MeshKind::Cylinder, Frame,
            foot + Kiln::Vector3 { 0.0f, 0.7f, 0.0f }, { 0.05f, 1.4f, 0.05f });
        MeshPiece(scene, "DripBag", stretcher, Kiln::MeshKind::Box, look.badgeColor,
            foot + Kiln::Vector3 { 0.0f, 1.3f, 0.0f }, { 0.16f, 0.24f, 0.08f });
    }
}

// Flat on the blanket's chest, facing the way the body's front faces (-z in the rest pose, up
// once lying).
void BuildBadge(Kiln::Scene& scene, Kiln::GameObject& body, const PatientLook& look)
{
    Kiln::GameObject& badge = scene.CreateObject("Badge", &body);
    badge.Transform().SetLocalPosition({ 0.0f, 0.25f, -BodyHalfThickness - 0.01f });
    constexpr float Size = 0.34f;
    switch (look.badge) {
    case PatientBadge::Circle:
        // The disc's axis is y: turned to face -z.
        MeshPiece(scene, "Outline", badge, Kiln::MeshKind::Cylinder, White, {}, { Size, 0.02f, Size })
            .Transform()
            .SetLocalRotation(Kiln::Math::Euler(90.0f, 0.0f, 0.0f));
        MeshPiece(scene, "Mark", badge, Kiln::MeshKind::Cylinder, look.badgeColor, { 0.0f, 0.0f, -0.012f },
            { Size * 0.6f, 0.02f, Size * 0.6f })
            .Transform()
            .SetLocalRotation(Kiln::Math::Euler(90.0f, 0.0f, 0.0f));
        break;
    case PatientBadge::Triangle:
        // The wedge's end face is a triangle pointing up its y (toward the head).
        MeshPiece(scene, "Outline", badge, Kiln::MeshKind::Wedge, White, {}, { Size * 1.15f, Size, 0.02f });
        MeshPiece(scene, "Mark", badge, Kiln::MeshKind::Wedge, look.badgeColor, { 0.0f, -Size * 0.1f, -0.012f },
            { Size * 0.65f, Size * 0.56f, 0.02f });
        break;
    case PatientBadge::Diamond:
        MeshPiece(scene, "Outline", badge, Kiln::MeshKind::Box, White, {}, { Size * 0.8f, Size * 0.8f, 0.02f })
            .Transform()
            .SetLocalRotation(Kiln::Math::Euler(0.0f, 0.0f, 45.0f));
        MeshPiece(scene, "Mark", badge, Kiln::MeshKind::Box, look.badgeColor, { 0.0f, 0.0f, -0.012f },
            { Size * 0.48f, Size * 0.48f, 0.02f })
            .Transform()
            .SetLocalRotation(Kiln::Math::Euler(0.0f, 0.0f, 45.0f));
        break;
    }
}

} // namespace

Kiln::Template MakePatientTemplate(std::string name, PatientLook look)
{
    Kiln::Template tpl;
    tpl.name = name;
    tpl.build = [name, look](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
        Kiln::GameObject& root = scene.CreateObject(name, parent);
        BuildStretcher(scene, root, look);

        // The body stands upright in its rest pose (head up, 1.6 m tall, front toward -z); the
        // states lay it down. A blanket in the kind's colour from the shoulders down.
        Kiln::GameObject& body = scene.CreateObject(PatientBodyBone, &root);
        body.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Capsule, look.bodyColor)
            .SetMeshScale({ 0.5f, 0.6f, BodyHalfThickness * 2.0f });
        Kiln::GameObject& head = scene.CreateObject("Head", &body);
        head.Transform().SetLocalPosition({ 0.0f, 0.72f, 0.0f });
        head.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, look.headColor)
            .SetMeshScale(Kiln::Vector3 { 0.34f });
        // Small parts are boxes: round meshes cost many triangles for what a few pixels show.
        MeshPiece(scene, "Hair", head, Kiln::MeshKind::Box, Hair, { 0.0f, 0.06f, 0.06f }, { 0.3f, 0.24f, 0.24f });
        MeshPiece(
            scene, "Feet", body, Kiln::MeshKind::Box, look.bodyColor, { 0.0f, -0.55f, -0.12f }, { 0.38f, 0.16f, 0.2f });
        if (look.legCast)
            MeshPiece(scene, "Cast", body, Kiln::MeshKind::Box, White, { 0.14f, -0.35f, -0.16f }, { 0.2f, 0.5f, 0.2f });
        BuildBadge(scene, body, look);

        Kiln::BoxCollider& collider = root.AddComponent<Kiln::BoxCollider>();
        collider.SetSize(look.colliderSize);
        collider.SetCenter({ 0.0f, look.colliderSize.y * 0.5f, 0.0f });
        collider.SetIsTrigger(look.colliderIsTrigger);

        Kiln::Animator& animator = root.AddComponent<Kiln::Animator>();
        const int bone = animator.AddBone(PatientBodyBone);
        // Lying on its back on the stretcher along z, head to +z and face up, breathing slowly.
        // The first state added is the default.
        const Kiln::Quaternion onItsBack = Kiln::Math::Euler(90.0f, 0.0f, 0.0f);
        animator.AddState(PatientLyingState, 0, [bone, onItsBack](float time, Kiln::Pose& pose) {
            Kiln::BonePose& b = pose.Bone(bone);
            b.position = { 0.0f, MattressTop + BodyHalfThickness, -0.1f };
            b.rotation = onItsBack;
            b.scale = { 1.0f, 1.0f, 1.0f + 0.04f * std::sin(time * 2.0f) };
        });
        // Carried: curled up small with the knees drawn in, sitting up a little on the stretcher so
        // the stack reads as people, rocking gently with the carrier's steps.
        animator.AddState(Patient::BabyPoseState, 0, [bone](float time, Kiln::Pose& pose) {
            Kiln::BonePose& b = pose.Bone(bone);
            b.position = { 0.0f, MattressTop + 0.3f, 0.1f };
            b.rotation = Kiln::Math::Euler(60.0f, 0.0f, 4.0f * std::sin(time * 5.0f));
            b.scale = { 1.0f, 0.75f, 1.0f };
        });

        Patient& patient = root.AddComponent<Patient>();
        patient.SetAnimator(&animator);
        patient.SetCollider(&collider);
        return root;
    };
    return tpl;
}

} // namespace Orv::Wardhopper
