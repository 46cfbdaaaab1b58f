#include "city/PatientTemplate.h"

#include "animation/Animator.h"
#include "patients/Patient.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <cmath>

namespace Orv::Wardhopper {

Kiln::Template MakePatientTemplate(std::string name, PatientLook look)
{
    Kiln::Template tpl;
    tpl.name = name;
    tpl.build = [name, look](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
        Kiln::GameObject& root = scene.CreateObject(name, parent);

        // The body stands upright in its rest pose (head up, 1.6 m tall); the states turn it.
        Kiln::GameObject& body = scene.CreateObject(PatientBodyBone, &root);
        body.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Capsule, look.bodyColor)
            .SetMeshScale({ 0.5f, 1.2f, 0.4f });
        Kiln::GameObject& head = scene.CreateObject("Head", &body);
        head.Transform().SetLocalPosition({ 0.0f, 0.75f, 0.0f });
        head.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, look.headColor)
            .SetMeshScale(Kiln::Vector3 { 0.35f });

        Kiln::BoxCollider& collider = root.AddComponent<Kiln::BoxCollider>();
        collider.SetSize(look.colliderSize);
        collider.SetCenter({ 0.0f, look.colliderSize.y * 0.5f, 0.0f });
        collider.SetIsTrigger(look.colliderIsTrigger);

        Kiln::Animator& animator = root.AddComponent<Kiln::Animator>();
        const int bone = animator.AddBone(PatientBodyBone);
        // Lying on its back along z, breathing slowly. The first state added is the default.
        animator.AddState(PatientLyingState, 0, [bone](float time, Kiln::Pose& pose) {
            Kiln::BonePose& b = pose.Bone(bone);
            b.position = { 0.0f, 0.25f, 0.0f };
            b.rotation = Kiln::Math::Euler(90.0f, 0.0f, 0.0f);
            b.scale = { 1.0f, 1.0f + 0.02f * std::sin(time * 2.0f), 1.0f };
        });
        // Curled up small on the carrier's back: short, upright enough to stack.
        animator.AddState(Patient::BabyPoseState, 0, [bone](float, Kiln::Pose& pose) {
            Kiln::BonePose& b = pose.Bone(bone);
            b.position = { 0.0f, 0.45f, 0.0f };
            b.rotation = Kiln::Math::Euler(90.0f, 0.0f, 0.0f);
            b.scale = { 1.0f, 0.6f, 1.0f };
        });

        Patient& patient = root.AddComponent<Patient>();
        patient.SetAnimator(&animator);
        patient.SetCollider(&collider);
        return root;
    };
    return tpl;
}

} // namespace Orv::Wardhopper
