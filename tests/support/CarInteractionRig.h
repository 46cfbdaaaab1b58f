#pragma once
// The camera rig and the getting-in-and-out buttons wired as the city wires them, for scenes that
// already hold a paramedic and an ambulance: what a test of entering the car, or of anything that
// follows it (markers, the tutorial), needs beside them. Call inside the scene's build.
#include "city/models/AmbulanceBuilder.h"
#include "city/CameraRigBuilder.h"
#include "city/screens/CarInteractionBuilder.h"
#include "city/models/ParamedicBuilder.h"

namespace Orv::Wardhopper::Testing {

struct CarInteractionRig {
    CameraManager* rig = nullptr;
    CarInteractionParts buttons;
};

inline CarInteractionRig WireCarInteraction(
    Kiln::Scene& scene, Kiln::Camera& camera, Kiln::Canvas& canvas, ParamedicParts& paramedic, AmbulanceParts& car)
{
    CarInteractionRig wired;
    wired.rig = &BuildCameraRig(scene, camera, *paramedic.cameraPivot);
    CarInteractionLinks links;
    links.cameraManager = wired.rig;
    links.paramedic = &paramedic;
    links.ambulance = &car;
    wired.buttons = BuildCarInteraction(canvas, links);
    return wired;
}

} // namespace Orv::Wardhopper::Testing
