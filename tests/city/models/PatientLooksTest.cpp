// Patients on their stretchers: the lying and carried poses read back from the body, and the three
// badges telling kinds apart by shape with every colour the same.
#include "animation/Animator.h"
#include "city/models/PatientTemplate.h"
#include "patients/Patient.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace Orv::Wardhopper {
namespace {

class PatientLooksTest : public Kiln::Testing::EngineFixture {
protected:
    Kiln::GameObject& Spawn(const PatientLook& look = {})
    {
        Kiln::GameObject* root = nullptr;
        scene->Build([&] { root = &MakePatientTemplate("Patient", look).build(*scene, nullptr); });
        RunFrames(1);
        return *root;
    }

    static Kiln::Vector3 HeadAt(Kiln::GameObject& patient)
    {
        return patient.FindChild(PatientBodyBone)->FindChild("Head")->Transform().Position();
    }
    // Which way the badge on the body's front faces, in the world.
    static Kiln::Vector3 Front(Kiln::GameObject& patient)
    {
        return patient.FindChild(PatientBodyBone)->Transform().Rotation() * Kiln::Vector3 { 0.0f, 0.0f, -1.0f };
    }
};

TEST_F(PatientLooksTest, LiesFaceUpOnTheStretcherAndSitsUpWhenCarried)
{
    Kiln::GameObject& patient = Spawn();
    RunSeconds(0.5f);
    const Kiln::Vector3 lying = HeadAt(patient);
    // On the pillow at the stretcher's +z end, above the mattress (0.3 m) and below 0.7 m.
    EXPECT_GT(lying.z, 0.4f);
    EXPECT_GT(lying.y, 0.3f);
    EXPECT_LT(lying.y, 0.7f);
    EXPECT_GT(Front(patient).y, 0.95f) << "the badge faces the sky";
    ASSERT_NE(patient.FindChild("Stretcher"), nullptr);

    patient.GetComponent<Patient>()->PlaybabyPoseAnim();
    RunSeconds(0.5f);
    EXPECT_EQ(patient.GetComponent<Kiln::Animator>()->CurrentState(), Patient::BabyPoseState);
    const Kiln::Vector3 carried = HeadAt(patient);
    EXPECT_GT(carried.y, lying.y + 0.3f) << "sitting up";
    EXPECT_GT(Front(patient).y, 0.8f) << "the badge still shows from above";
}

// The meshes of a patient as shapes only: kind, and size in the world to the centimetre.
std::vector<std::tuple<int, int, int, int>> Shapes(Kiln::GameObject& root)
{
    std::vector<std::tuple<int, int, int, int>> shapes;
    std::function<void(Kiln::GameObject&)> visit = [&](Kiln::GameObject& object) {
        if (const auto* mesh = object.GetComponent<Kiln::MeshRenderer>()) {
            const glm::mat4 m = mesh->ModelMatrix();
            auto cm = [&](int axis) { return static_cast<int>(std::lround(glm::length(glm::vec3(m[axis])) * 100.0f)); };
            shapes.emplace_back(static_cast<int>(mesh->Mesh()), cm(0), cm(1), cm(2));
        }
        for (Kiln::GameObject* child : object.Children())
            visit(*child);
    };
    visit(root);
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}

TEST_F(PatientLooksTest, KindsDifferInShapeWithTheSameColours)
{
    PatientLook common;
    common.badge = PatientBadge::Circle;
    PatientLook rare;
    rare.badge = PatientBadge::Triangle;
    rare.legCast = true;
    PatientLook epic;
    epic.badge = PatientBadge::Diamond;
    epic.drip = true;
    const auto a = Shapes(Spawn(common));
    const auto b = Shapes(Spawn(rare));
    const auto c = Shapes(Spawn(epic));
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

TEST_F(PatientLooksTest, EachBadgeHasItsOwnOutline)
{
    std::vector<Kiln::MeshKind> kinds;
    for (PatientBadge badge : { PatientBadge::Circle, PatientBadge::Triangle, PatientBadge::Diamond }) {
        PatientLook look;
        look.badge = badge;
        Kiln::GameObject& patient = Spawn(look);
        Kiln::GameObject* outline = patient.FindChild(PatientBodyBone)->FindChild("Badge")->FindChild("Outline");
        ASSERT_NE(outline, nullptr);
        kinds.push_back(outline->GetComponent<Kiln::MeshRenderer>()->Mesh());
    }
    EXPECT_EQ(
        kinds, (std::vector<Kiln::MeshKind> { Kiln::MeshKind::Cylinder, Kiln::MeshKind::Wedge, Kiln::MeshKind::Box }));
}

} // namespace
} // namespace Orv::Wardhopper
