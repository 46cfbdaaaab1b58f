#pragma once
// A small walking world for the stacker: a paramedic body (solid capsule plus a trigger sphere)
// moved step by step toward a target, a camera above, the two indicator images on a canvas, a
// stand-in ambulance (carrier and receiver) with its receive zone, and real patients from the
// patient template.
#include "animation/Animator.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/IDistrictInteractor.h"
#include "patients/IPatientsReciever.h"
#include "patients/Patient.h"
#include "patients/PatientTemplate.h"
#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "time/Time.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <string>
#include <vector>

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
    float speed = 3.0f; // m/s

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

// Stands in for the ambulance: a carrier with a capacity and a receiver that keeps its patients
// at its receiving point, noting when each arrived.
class StandInAmbulance : public Kiln::Component, public IDistrictInteractor, public IPatientsReciever {
public:
    Kiln::GameObject* ReceivingPoint() const override { return point; }
    bool CanÑontainMorePatients() const override { return static_cast<int>(patients.size()) < capacity; }
    void AddPatient(Patient& patient) override
    {
        patients.push_back(&patient);
        arrivals.push_back(Engine().Time().Now());
        patient.Object().SetParent(point, true);
    }

    int capacity = 4;
    Kiln::GameObject* point = nullptr;
    std::vector<Patient*> patients;
    std::vector<double> arrivals;
};

class StackerScene : public Kiln::Testing::EngineFixture {
protected:
    static constexpr float WaitTime = 1.0f;

    StackerScene()
        : patientTemplate(MakePatientTemplate("Patient"))
    {
    }

    void SetUp() override
    {
        scene->Build([&] {
            Kiln::GameObject& cameraObject = Make("Camera");
            cameraObject.Transform().SetPosition({ 0.0f, 15.0f, -10.0f });
            cameraObject.Transform().SetRotation(Kiln::Math::Euler(50.0f, 0.0f, 0.0f));
            camera = &cameraObject.AddComponent<Kiln::Camera>();

            Kiln::GameObject& canvasObject = Make("Canvas");
            canvasObject.AddComponent<Kiln::Canvas>();
            waitBG = &MakeImage("StackWaitBG", canvasObject);
            waitFill = &MakeImage("StackWaitFill", canvasObject);
            waitFill->SetShape(Kiln::UiShape::Circle);
            waitFill->SetRadialFill(true);
            waitBG->Object().SetActive(false);
            waitFill->Object().SetActive(false);

            Kiln::GameObject& van = Make("Ambulance");
            van.Transform().SetPosition({ 0.0f, 0.0f, 20.0f });
            Kiln::GameObject& point = Make("ReceivingPoint", &van);
            point.Transform().SetLocalPosition({ 0.0f, 1.0f, -2.0f });
            ambulance = &van.AddComponent<StandInAmbulance>();
            ambulance->point = &point;
            zone = &Make("ReceiveZone", &van);
            zone->Transform().SetLocalPosition({ 0.0f, 0.5f, -4.0f });
            Kiln::BoxCollider& zoneBox = zone->AddComponent<Kiln::BoxCollider>();
            zoneBox.SetSize({ 3.0f, 2.0f, 1.0f });
            zoneBox.SetIsTrigger(true);
            zone->AddComponent<AmbulanceRecieveZone>().SetAmbulance(ambulance);

            paramedic = &Make("Paramedic");
            Kiln::Rigidbody& body = paramedic->AddComponent<Kiln::Rigidbody>();
            body.SetUseGravity(false);
            body.SetMoveDriven(true);
            body.SetRotationLocks({ true, true, true });
            Kiln::CapsuleCollider& capsule = paramedic->AddComponent<Kiln::CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.8f);
            capsule.SetCenter({ 0.0f, 0.9f, 0.0f });
            Kiln::GameObject& reach = Make("Reach", paramedic);
            Kiln::SphereCollider& sphere = reach.AddComponent<Kiln::SphereCollider>();
            sphere.SetRadius(1.0f);
            sphere.SetCenter({ 0.0f, 0.5f, 0.0f });
            sphere.SetIsTrigger(true);
            stackBase = &Make("StackBase", paramedic);
            stackBase->Transform().SetLocalPosition({ 0.0f, 1.2f, -0.6f });
            anchor = &Make("MaxAnchor", paramedic);
            walker = &paramedic->AddComponent<Walker>();

            stacker = &paramedic->AddComponent<PatientsStacker>();
            stacker->SetAmbulance(ambulance);
            stacker->SetStackStartPoint(stackBase);
            stacker->SetStackWaitTime(WaitTime);
            stacker->SetStackWaitBG(waitBG);
            stacker->SetStackWaitFillCircle(waitFill);
            stacker->SetCamera(camera);
            stacker->SetMaxCapacityAnchor(anchor);
            stacker->SetCharacterCapacity(3);
        });
        RecordEvents();
        RunFrames(1);
    }

    Kiln::Image& MakeImage(const char* name, Kiln::GameObject& parent)
    {
        Kiln::GameObject& object = Make(name, &parent);
        object.AddComponent<Kiln::UiRect>().SetSize({ 120.0f, 120.0f });
        return object.AddComponent<Kiln::Image>();
    }

    // A patient lying at `where` (on the ground), as a district lays one.
    Patient& LayPatient(const Kiln::Vector3& where)
    {
        Kiln::GameObject& object = scene->Instantiate(patientTemplate);
        object.Transform().SetPosition(where);
        Patient& patient = *object.GetComponent<Patient>();
        patient.Init(10, PatientTypes::CommonPatient);
        patient.TurnOnPatientCollider();
        return patient;
    }

    void RecordEvents()
    {
        stacker->FindPatient.Subscribe([this] { Note("FindPatient"); });
        stacker->RunAwayFromPatient.Subscribe([this] { Note("RunAwayFromPatient"); });
        stacker->StackedPatient.Subscribe([this](Patient&) { Note("StackedPatient"); });
        stacker->StackedPatientNotHandlePatient.Subscribe([this] { Note("StackedPatientNotHandlePatient"); });
        stacker->CharacterMaxCapacityReached.Subscribe([this](Kiln::GameObject* a, Kiln::Camera* c) {
            Note(std::string("CharacterMaxCapacityReached") + (a == anchor && c == camera ? "" : " (wrong arguments)"));
        });
        stacker->AmbulanceMaxCapacityReached.Subscribe([this] { Note("AmbulanceMaxCapacityReached"); });
        stacker->DropPatient.Subscribe([this] { Note("DropPatient"); });
        stacker->DropLastPatient.Subscribe([this] { Note("DropLastPatient"); });
    }
    void Note(std::string what)
    {
        events.push_back(what);
        eventTimes.push_back(engine.Time().Now());
    }

    // Walks the paramedic to `target`, running frames until it arrives (at most `limit` s).
    void WalkTo(const Kiln::Vector3& target, float limit = 20.0f)
    {
        walker->WalkTo(target);
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && !walker->Arrived(); ++i)
            RunFrames(1);
        ASSERT_TRUE(walker->Arrived()) << "the paramedic did not get there";
    }

    // A patient touched where the paramedic stands: laid overlapping its reach, found in the
    // next physics step.
    Patient& LayPatientAtParamedic()
    {
        const Kiln::Vector3 at = paramedic->Transform().Position();
        return LayPatient({ at.x + 1.0f, 0.0f, at.z });
    }

    bool IndicatorShown() const { return waitBG->Object().ActiveSelf() && waitFill->Object().ActiveSelf(); }

    Kiln::Template patientTemplate;
    Kiln::Camera* camera = nullptr;
    Kiln::Image* waitBG = nullptr;
    Kiln::Image* waitFill = nullptr;
    StandInAmbulance* ambulance = nullptr;
    Kiln::GameObject* zone = nullptr;
    Kiln::GameObject* paramedic = nullptr;
    Kiln::GameObject* stackBase = nullptr;
    Kiln::GameObject* anchor = nullptr;
    Walker* walker = nullptr;
    PatientsStacker* stacker = nullptr;
    std::vector<std::string> events;
    std::vector<double> eventTimes;
};

} // namespace Orv::Wardhopper::Testing
