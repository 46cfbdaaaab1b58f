#include "city/models/ParamedicBuilder.h"

#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

#include <cmath>

namespace Orv::Wardhopper {
namespace {

class ParamedicBuilderTest : public Kiln::Testing::EngineFixture {
protected:
    ParamedicParts Build(const ParamedicTuning& tuning = {})
    {
        ParamedicParts parts;
        scene->Build([&] {
            // Flat ground whose top face is y = 0, and a wall 2 m ahead to walk into.
            Kiln::GameObject& ground = Make("Ground");
            ground.Transform().SetPosition({ 0.0f, -0.5f, 0.0f });
            ground.AddComponent<Kiln::BoxCollider>().SetSize({ 50.0f, 1.0f, 50.0f });
            Kiln::GameObject& wall = Make("Wall");
            wall.Transform().SetPosition({ 0.0f, 1.0f, 2.5f });
            wall.AddComponent<Kiln::BoxCollider>().SetSize({ 10.0f, 2.0f, 1.0f });
            canvas = &Make("Canvas");
            canvas->AddComponent<Kiln::Canvas>();
            camera = &Make("Camera").AddComponent<Kiln::Camera>();
            parts = BuildParamedic(*scene, { nullptr, camera, canvas }, tuning);
            // Dropped from a little height: it must land and stand.
            parts.root->Transform().SetPosition({ 0.0f, 0.5f, 0.0f });
        });
        return parts;
    }

    Kiln::GameObject* canvas = nullptr;
    Kiln::Camera* camera = nullptr;
};

TEST_F(ParamedicBuilderTest, StandsOnTheGroundAndStaysUprightAgainstAWall)
{
    const ParamedicParts p = Build();
    RunSeconds(1.0f);
    EXPECT_NEAR(p.root->Transform().Position().y, 0.0f, 0.01f);

    // Walked into the wall at a slant, and the wall's contact pushes high on the capsule:
    // stopped and sliding along it, never tipped.
    for (int i = 0; i < 120; ++i) {
        const Kiln::Vector3 at = p.body->Position();
        p.body->MovePosition(at + Kiln::Vector3 { 0.02f, 0.0f, 0.06f });
        RunFrames(1);
    }
    const Kiln::Vector3 at = p.root->Transform().Position();
    EXPECT_LT(at.z, 2.0f - ParamedicTuning {}.bodyRadius + 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.05f);
    const Kiln::Vector3 up = p.root->Transform().Up();
    EXPECT_GT(up.y, 0.999f) << "tipped over: up is (" << up.x << ", " << up.y << ", " << up.z << ")";
}

TEST_F(ParamedicBuilderTest, StackerGetsItsPartsAndTheTuning)
{
    ParamedicTuning tuning;
    tuning.stackWaitTime = 0.6f;
    tuning.baseCapacity = 5;
    const ParamedicParts p = Build(tuning);
    RunFrames(1);
    EXPECT_EQ(p.stacker->CharacterCapacity(), 5);
    EXPECT_FLOAT_EQ(p.stacker->StackWaitTime(), 0.6f);
    EXPECT_EQ(p.stacker->ReceivingPoint(), p.root);
    EXPECT_EQ(p.camera, camera);
    // The stack starts on the back and the marker's anchor floats above the head.
    EXPECT_EQ(p.stackStartPoint->Parent(), p.root);
    EXPECT_LT(p.stackStartPoint->Transform().LocalPosition().z, 0.0f);
    EXPECT_GT(p.maxCapacityAnchor->Transform().LocalPosition().y, tuning.bodyHeight);
    // The indicator lives on the given canvas and stays hidden until a wait runs. It lies over
    // the street beside the paramedic, so it must not stop a finger put down on it from steering.
    for (Kiln::Image* image : { p.stackWaitBG, p.stackWaitFillCircle }) {
        EXPECT_EQ(image->Object().Parent(), canvas);
        EXPECT_FALSE(image->Object().ActiveSelf());
        EXPECT_FALSE(image->RaycastTarget());
    }
    EXPECT_TRUE(p.reach->IsTrigger());
    EXPECT_FALSE(p.capsule->IsTrigger());
}

} // namespace
} // namespace Orv::Wardhopper
