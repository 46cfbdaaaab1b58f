#pragma once
// A small walking world for the stacker: the city's paramedic on flat ground, moved step by step
// toward a target by the shared test walker, a camera above, a canvas for its indicator, a stand-in
// ambulance (a test double: carrier and receiver) with its receive zone, and real patients from
// the city's patient template.
#include "animation/Animator.h"
#include "city/models/ParamedicBuilder.h"
#include "city/models/PatientTemplate.h"
#include "patients/AmbulanceRecieveZone.h"
#include "patients/IDistrictInteractor.h"
#include "patients/IPatientsReciever.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/Walker.h"
#include "time/Time.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {

using Kiln::Testing::Walker;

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

            // Flat ground for the paramedic to stand on: its top face is y = 0.
            Kiln::GameObject& ground = Make("Ground");
            ground.Transform().SetPosition({ 0.0f, -0.5f, 0.0f });
            ground.AddComponent<Kiln::BoxCollider>().SetSize({ 100.0f, 1.0f, 100.0f });

            Kiln::GameObject& canvasObject = Make("Canvas");
            canvasObject.AddComponent<Kiln::Canvas>();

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

            ParamedicTuning tuning;
            tuning.stackWaitTime = WaitTime;
            tuning.baseCapacity = 3;
            const ParamedicParts parts = BuildParamedic(*scene, { ambulance, camera, &canvasObject }, tuning);
            paramedic = parts.root;
            paramedicParts = parts;
            stacker = parts.stacker;
            stackBase = parts.stackStartPoint;
            anchor = parts.maxCapacityAnchor;
            waitBG = parts.stackWaitBG;
            waitFill = parts.stackWaitFillCircle;
            walker = &paramedic->AddComponent<Walker>();
        });
        RecordEvents();
        RunFrames(1);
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
    ParamedicParts paramedicParts;
    std::vector<std::string> events;
    std::vector<double> eventTimes;
};

} // namespace Orv::Wardhopper::Testing
