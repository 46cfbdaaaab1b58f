#pragma once
// The ambulance on a street south of the hospital: the car at the origin facing +z (north), the
// hospital's drive-in box ahead at z 27.5 .. 33.5, a district far to the west whose spawner the
// ambulance refills, and the paramedic test body beside the car.
#include "ambulance/Ambulance.h"
#include "ambulance/AmbulanceDoorAnimator.h"
#include "ambulance/CarMovement.h"
#include "animation/Animator.h"
#include "city/models/AmbulanceBuilder.h"
#include "city/models/DistrictBuilder.h"
#include "city/models/HospitalBuilder.h"
#include "districts/DistrictPatientSpawner.h"
#include "districts/TestCity.h"
#include "economy/Hospital.h"
#include "economy/IntDataValueSavable.h"
#include "economy/MoneyHandler.h"

#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {

class AmbulanceScene : public TestCity {
protected:
    static constexpr Kiln::Vector2 Centre { 270.0f, 480.0f };
    const Kiln::Vector3 HospitalAt { 0.0f, 0.0f, 40.0f };

    void SetUp() override
    {
        scene->Build([&] {
            BuildBasics({ -6.0f, 0.0f, -5.0f });
            hospital = BuildHospital(*scene, HospitalAt, Kiln::Math::Identity(), *pool);
            LayoutDistrict layout;
            layout.name = "West";
            layout.spawnAmount = 2;
            layout.spawnPoints = { { -60.0f, 0.0f, 0.0f }, { -64.0f, 0.0f, 0.0f } };
            layout.entrance = { { -50.0f, 1.0f, 0.0f }, { 2.0f, 2.0f, 8.0f } };
            layout.spawnVolume = { { -55.0f, 1.0f, 0.0f }, { 2.0f, 2.0f, 8.0f } };
            layout.exit = { { -70.0f, 1.0f, 0.0f }, { 2.0f, 2.0f, 8.0f } };
            district = BuildDistrict(*scene, layout, *pool, *stacker);
            AmbulanceLinks links;
            links.input = joystick;
            links.stacker = stacker;
            links.spawner = district.spawner;
            links.patientPathPoint = hospital.patientPathPoint;
            car = BuildAmbulance(*scene, { 0.0f, 0.0f, 0.0f }, Kiln::Math::Identity(), links);
            stacker->SetAmbulance(car.ambulance);
        });
        ambulance = car.ambulance;
        ambulance->AmbulanceReachedHospital.Subscribe([this] { Note("ReachedHospital"); });
        ambulance->AmbulanceDistancedHospital.Subscribe([this] { Note("DistancedHospital"); });
        ambulance->DropPatient.Subscribe([this](int count) { Note("DropPatient(" + std::to_string(count) + ")"); });
        ambulance->RecievedPatient.Subscribe(
            [this](int count) { Note("RecievedPatient(" + std::to_string(count) + ")"); });
        hospital.hospital->OnReceivePatient.Subscribe([this] { Note("HospitalReceived"); });
        RunFrames(2);
    }

    void Note(std::string what)
    {
        events.push_back(what);
        times.push_back(engine.Time().Now());
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e == what ? 1 : 0;
        return n;
    }
    double TimeOf(const std::string& what, int occurrence = 0) const
    {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == what && occurrence-- == 0)
                return times[i];
        return -1.0;
    }

    // A patient of `kind` as the stacker hands it over: curled up, collider off.
    Patient& Load(PatientTypes kind)
    {
        Patient& patient = pool->TakePatient(kind);
        patient.PlaybabyPoseAnim();
        patient.TurnOffPatientCollider();
        ambulance->AddPatient(patient);
        return patient;
    }

    // Drives north with the joystick until the hospital transfer begins (or `limit` seconds).
    void DriveToHospital(float limit = 8.0f)
    {
        car.movement->SetEnabled(true);
        touch.Press(Centre);
        touch.Move(Centre + Kiln::Vector2 { 0.0f, 80.0f });
        touch.Frames(1);
        for (int i = 0; i < static_cast<int>(limit * 60.0f) && Count("ReachedHospital") == 0; ++i)
            RunFrames(1);
        touch.Release(Centre + Kiln::Vector2 { 0.0f, 80.0f });
    }

    // Puts the car somewhere else at once (the body follows its transform).
    void Teleport(const Kiln::Vector3& to)
    {
        car.root->Transform().SetPosition(to);
        car.body->SetVelocity({ 0.0f, 0.0f, 0.0f });
    }

    int Money() { return MoneyHandler::MoneyData().Value(); }

    HospitalParts hospital;
    DistrictParts district;
    AmbulanceParts car;
    Ambulance* ambulance = nullptr;
    std::vector<std::string> events;
    std::vector<double> times;
};

} // namespace Orv::Wardhopper::Testing
