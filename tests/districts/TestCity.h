#pragma once
// A small piece of city for the district and ambulance tests: flat ground, the joystick on a
// canvas, the patient pool with three kinds, and a paramedic test body (solid capsule, a trigger
// sphere for reach, the pick-up indicator) carrying a PatientsStacker and a Walker that moves it
// step by step. Hospital, ambulance and districts come from the city's own builders.
#include "character/TouchInput.h"
#include "city/DistrictTemplate.h"
#include "city/JoystickBuilder.h"
#include "city/PatientTemplate.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientRepisitorySO.h"
#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/TouchScript.h"
#include "time/Time.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper::Testing {

// Moves its body toward a target at a walking pace, one physics step at a time.
class Walker : public Kiln::Component {
public:
    void WalkTo(const Kiln::Vector3& target)
    {
        _target = target;
        _walking = true;
    }
    bool Arrived() const { return !_walking; }
    float speed = 4.0f; // m/s

    void FixedUpdate() override
    {
        Kiln::Rigidbody* body = Object().GetComponent<Kiln::Rigidbody>();
        if (!_walking || !body)
            return;
        const Kiln::Vector3 at = body->Position();
        Kiln::Vector3 to = _target - at;
        to.y = 0.0f;
        const float step = speed * Engine().Time().FixedDeltaTime();
        const float left = glm::length(to);
        if (left <= step) {
            body->MovePosition({ _target.x, at.y, _target.z });
            _walking = false;
        } else {
            body->MovePosition(at + to / left * step);
        }
    }

private:
    Kiln::Vector3 _target { 0.0f };
    bool _walking = false;
};

class TestCity : public Kiln::Testing::EngineFixture {
protected:
    static constexpr int CommonValue = 10;
    static constexpr int RareValue = 25;
    static constexpr int EpicValue = 60;

    TestCity()
    {
        repository.Patients.push_back(
            { MakePatientTemplate("CommonPatient"), PatientTypes::CommonPatient, CommonValue });
        repository.Patients.push_back({ MakePatientTemplate("RarePatient"), PatientTypes::RarePatient, RareValue });
        repository.Patients.push_back({ MakePatientTemplate("EpicPatient"), PatientTypes::EpicPatient, EpicValue });
    }

    // Ground, camera, canvas with the joystick and the indicator, the pool and the paramedic at
    // `paramedicAt`. Call inside scene->Build.
    void BuildBasics(const Kiln::Vector3& paramedicAt = { 0.0f, 0.0f, 0.0f })
    {
        Kiln::GameObject& ground = Make("Ground");
        ground.Transform().SetPosition({ 0.0f, -0.5f, 0.0f });
        ground.AddComponent<Kiln::BoxCollider>().SetSize({ 400.0f, 1.0f, 400.0f });

        Kiln::GameObject& cameraObject = Make("Camera");
        cameraObject.Transform().SetPosition({ 0.0f, 30.0f, -20.0f });
        cameraObject.Transform().SetRotation(Kiln::Math::Euler(55.0f, 0.0f, 0.0f));
        camera = &cameraObject.AddComponent<Kiln::Camera>();

        canvas = &Make("Canvas").AddComponent<Kiln::Canvas>();
        joystick = &BuildJoystick(*canvas);
        waitBG = &MakeImage("StackWaitBG");
        waitFill = &MakeImage("StackWaitFill");
        waitFill->SetShape(Kiln::UiShape::Circle);
        waitFill->SetRadialFill(true);

        Kiln::GameObject& poolObject = Make("PatientPool");
        pool = &poolObject.AddComponent<PatientPool>();
        pool->SetPatientRepository(&repository);

        paramedic = &Make("Paramedic");
        paramedic->Transform().SetPosition(paramedicAt);
        Kiln::Rigidbody& body = paramedic->AddComponent<Kiln::Rigidbody>();
        body.SetUseGravity(false);
        body.SetMoveDriven(true);
        body.SetRotationLocks({ true, true, true });
        Kiln::CapsuleCollider& capsule = paramedic->AddComponent<Kiln::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({ 0.0f, 0.95f, 0.0f });
        Kiln::GameObject& reach = Make("Reach", paramedic);
        Kiln::SphereCollider& sphere = reach.AddComponent<Kiln::SphereCollider>();
        sphere.SetRadius(1.0f);
        sphere.SetCenter({ 0.0f, 0.6f, 0.0f });
        sphere.SetIsTrigger(true);
        Kiln::GameObject& stackBase = Make("StackBase", paramedic);
        stackBase.Transform().SetLocalPosition({ 0.0f, 1.2f, -0.6f });
        walker = &paramedic->AddComponent<Walker>();
        stacker = &paramedic->AddComponent<PatientsStacker>();
        stacker->SetStackStartPoint(&stackBase);
        stacker->SetStackWaitTime(PickUpWait);
        stacker->SetStackWaitBG(waitBG);
        stacker->SetStackWaitFillCircle(waitFill);
        stacker->SetCamera(camera);
        stacker->SetMaxCapacityAnchor(&stackBase);
        stacker->SetCharacterCapacity(3);
    }

    Kiln::Image& MakeImage(const char* name)
    {
        Kiln::GameObject& object = Make(name, &canvas->Object());
        object.AddComponent<Kiln::UiRect>().SetSize({ 120.0f, 120.0f });
        Kiln::Image& image = object.AddComponent<Kiln::Image>();
        image.SetRaycastTarget(false);
        object.SetActive(false);
        return image;
    }

    // Walks the paramedic to `target`, running frames until it arrives (at most `limit` s).
    void WalkTo(const Kiln::Vector3& target, float limit = 30.0f)
    {
        walker->WalkTo(target);
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && !walker->Arrived(); ++i)
            RunFrames(1);
        ASSERT_TRUE(walker->Arrived()) << "the paramedic did not get to " << target.x << ", " << target.z;
    }

    Kiln::Vector3 ParamedicAt() const { return paramedic->Transform().Position(); }

    static constexpr float PickUpWait = 0.5f;

    PatientRepisitorySO repository;
    Kiln::Camera* camera = nullptr;
    Kiln::Canvas* canvas = nullptr;
    TouchInput* joystick = nullptr;
    Kiln::Image* waitBG = nullptr;
    Kiln::Image* waitFill = nullptr;
    PatientPool* pool = nullptr;
    Kiln::GameObject* paramedic = nullptr;
    Walker* walker = nullptr;
    PatientsStacker* stacker = nullptr;
    Kiln::Testing::TouchScript touch { engine };
};

} // namespace Orv::Wardhopper::Testing
