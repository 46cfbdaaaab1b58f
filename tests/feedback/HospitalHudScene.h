#pragma once
// The ambulance street with the hospital's screens on its canvas, as the city builds them: the
// board over the hospital, the level under the counter, the level-up banner and the payments'
// amounts. A loaded ambulance driven north with the joystick hands its patients to the hospital.
#include "ambulance/AmbulanceScene.h"
#include "city/screens/HospitalHudBuilder.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper::Testing {

class HospitalHudScene : public AmbulanceScene {
protected:
    void SetUp() override
    {
        AmbulanceScene::SetUp();
        scene->Build([&] {
            anchor = &scene->CreateObject("HospitalBoardAnchor", hospital.root);
            anchor->Transform().SetLocalPosition({ 0.0f, 3.4f, -5.0f });
            HospitalHudLinks links;
            links.hospital = hospital.hospital;
            links.camera = camera;
            links.anchor = anchor;
            board = BuildHospitalBoard(*canvas, links);
            moments = BuildHospitalMoments(*canvas, links);
        });
        RunFrames(1);
    }

    // Loads the patients, drives to the hospital and waits until they have all gone in.
    void Deliver(std::initializer_list<PatientTypes> kinds)
    {
        for (PatientTypes kind : kinds)
            Load(kind);
        const int before = Count("HospitalReceived");
        DriveToHospital();
        for (int i = 0; i < 600 && Count("HospitalReceived") < before + static_cast<int>(kinds.size()); ++i)
            RunFrames(1);
    }

    Kiln::GameObject* anchor = nullptr;
    HospitalBoardParts board;
    HospitalMomentsParts moments;
};

} // namespace Orv::Wardhopper::Testing
