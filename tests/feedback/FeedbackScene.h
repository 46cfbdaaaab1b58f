#pragma once
// The ambulance street of the ambulance tests with the play screen's markers on top: the camera
// rig on the paramedic, the enter and exit buttons, and the markers as the city builds them, on a
// 1080 x 1920 screen. The district lies far to the west (spawn volume at x -55).
#include "ambulance/AmbulanceScene.h"
#include "ambulance/CharacterCarInteraction.h"
#include "city/CameraRigBuilder.h"
#include "city/screens/CarInteractionBuilder.h"
#include "city/screens/MarkersBuilder.h"
#include "feedback/MarkerView.h"
#include "feedback/MarkersSpawner.h"
#include "render/RenderWorld.h"
#include "support/CarInteractionRig.h"
#include "ui/UiRect.h"

#include <functional>
#include <vector>

namespace Orv::Wardhopper::Testing {

class FeedbackScene : public AmbulanceScene {
protected:
    void SetUp() override
    {
        engine.Render().SetScreenSize(1080, 1920);
        AmbulanceScene::SetUp();
        scene->Build([&] {
            const CarInteractionRig wired = WireCarInteraction(*scene, *camera, *canvas, paramedicParts, car);
            rig = wired.rig;
            buttons = wired.buttons;
            MarkersLinks markerLinks;
            markerLinks.camera = camera;
            markerLinks.stacker = stacker;
            markerLinks.carInteraction = buttons.interaction;
            markerLinks.ambulance = car.ambulance;
            markerLinks.hospital = hospital.hospital;
            if (tutorialComplete)
                markerLinks.isTutorialComplete = [this] { return *tutorialComplete; };
            markers = BuildMarkers(*canvas, markerLinks, markersTuning);
        });
        spawner = markers.spawner;
        RunFrames(1);
    }

    // Lays a patient of the pool on the ground, as a district does (without the district).
    Patient& LayPatient(const Kiln::Vector3& at)
    {
        Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
        patient.Transform().SetPosition(at);
        patient.TurnOnPatientCollider();
        return patient;
    }

    // The patient markers switched on now.
    std::vector<MarkerView*> ShownPatientMarkers() const
    {
        std::vector<MarkerView*> all;
        markers.root->GetComponentsInChildren<MarkerView>(all, true);
        std::vector<MarkerView*> shown;
        for (MarkerView* m : all)
            if (m != markers.ambulanceMarker && m != spawner->HospitalMarker() && m->Object().ActiveSelf())
                shown.push_back(m);
        return shown;
    }
    std::size_t MadeMarkers() const
    {
        std::vector<MarkerView*> all;
        markers.root->GetComponentsInChildren<MarkerView>(all, true);
        return all.size();
    }

    // Null: no tutorial is wired (reads as complete).
    bool* tutorialComplete = nullptr;
    MarkersTuning markersTuning;
    CameraManager* rig = nullptr;
    CarInteractionParts buttons;
    MarkersParts markers;
    MarkersSpawner* spawner = nullptr;
};

} // namespace Orv::Wardhopper::Testing
