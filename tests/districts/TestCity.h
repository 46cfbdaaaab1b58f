#pragma once
// A small piece of city for the district and ambulance tests: flat ground, the joystick on a
// canvas, the patient pool with three kinds, and the city's paramedic with the shared test Walker
// that moves it step by step. The paramedic walks by the joystick only when a test asks for it
// (joystickWalksParamedic), so tests that drive the car with touches move only the car.
// Hospital, ambulance and districts come from the city's own builders.
#include "character/TouchInput.h"
#include "city/models/DistrictBuilder.h"
#include "city/models/ParamedicBuilder.h"
#include "city/models/PatientTemplate.h"
#include "city/screens/JoystickBuilder.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientRepisitorySO.h"
#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/TouchScript.h"
#include "support/Walker.h"
#include "time/Time.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

namespace Orv::Wardhopper::Testing {

using Kiln::Testing::Walker;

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
        Kiln::GameObject& poolObject = Make("PatientPool");
        pool = &poolObject.AddComponent<PatientPool>();
        pool->SetPatientRepository(&repository);

        ParamedicTuning tuning;
        tuning.stackWaitTime = PickUpWait;
        tuning.baseCapacity = 3;
        ParamedicLinks links;
        links.camera = camera;
        links.canvas = &canvas->Object();
        links.input = joystickWalksParamedic ? joystick : nullptr;
        paramedicParts = BuildParamedic(*scene, links, tuning);
        PlaceParamedic(paramedicParts, paramedicAt);
        paramedic = paramedicParts.root;
        stacker = paramedicParts.stacker;
        waitBG = paramedicParts.stackWaitBG;
        waitFill = paramedicParts.stackWaitFillCircle;
        walker = &paramedic->AddComponent<Walker>();
        walker->speed = 4.0f;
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

    // Set before BuildBasics: the paramedic then walks by the joystick as in the game.
    bool joystickWalksParamedic = false;

    PatientRepisitorySO repository;
    Kiln::Camera* camera = nullptr;
    Kiln::Canvas* canvas = nullptr;
    TouchInput* joystick = nullptr;
    Kiln::Image* waitBG = nullptr;
    Kiln::Image* waitFill = nullptr;
    PatientPool* pool = nullptr;
    ParamedicParts paramedicParts;
    Kiln::GameObject* paramedic = nullptr;
    Walker* walker = nullptr;
    PatientsStacker* stacker = nullptr;
    Kiln::Testing::TouchScript touch { engine };
};

} // namespace Orv::Wardhopper::Testing
