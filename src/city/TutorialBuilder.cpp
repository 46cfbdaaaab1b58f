/*
 * Builds the "Tutorial" object: a root with four marker children placed from the layout, and a
 * Tutorial component wired to them and to the objects passed in through the links. The pivots are
 * made first because the component is handed pointers to them. The returned parts give callers the
 * same root, pivots and component without a search.
 */
#include "city/TutorialBuilder.h"

#include "city/models/AmbulanceBuilder.h"
#include "city/models/ParamedicBuilder.h"
#include "feedback/Tutorial.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {
namespace {

// The position is set in world space after parenting, so the pivot lands on the layout's point
// even when the parent is moved or turned. As a child it still follows later moves of the parent.
Kiln::GameObject& Pivot(Kiln::Scene& scene, const char* name, Kiln::GameObject& parent, const Kiln::Vector3& world)
{
    Kiln::GameObject& pivot = scene.CreateObject(name, &parent);
    pivot.Transform().SetPosition(world);
    return pivot;
}

} // namespace

// An explicit position wins, and lookAt is then ignored. Otherwise the camera stands at a fixed
// offset from its target: lookAt (10, 0, 5) with an offset of (0, 12, -8) gives (10, 12, -3). Only
// a place is computed, so the pivots get no rotation here.
Kiln::Vector3 CameraPlaceOf(const LayoutTutorialView& view, const TutorialTuning& tuning)
{
    return view.hasPosition ? view.position : view.lookAt + tuning.viewOffset;
}

TutorialParts BuildTutorial(
    Kiln::Scene& scene, const LayoutTutorial& layout, const TutorialLinks& links, const TutorialTuning& tuning)
{
    TutorialParts parts;
    Kiln::GameObject& root = scene.CreateObject("Tutorial", links.parent);
    parts.root = &root;
    parts.patientPivot = &Pivot(scene, "TutorialPatientPivot", root, layout.patient);
    parts.firstPatientCameraPivot
        = &Pivot(scene, "FirstPatientCameraPivot", root, CameraPlaceOf(layout.firstPatientView, tuning));
    parts.ambulanceCameraPivot
        = &Pivot(scene, "TutorialAmbulanceCameraPivot", root, CameraPlaceOf(layout.ambulanceView, tuning));
    parts.hospitalCameraPivot = &Pivot(scene, "HospitalCameraPivot", root, CameraPlaceOf(layout.hospitalView, tuning));

    Tutorial& tutorial = root.AddComponent<Tutorial>();
    parts.tutorial = &tutorial;
    tutorial.SetCarInteractions(links.carInteraction);
    tutorial.SetStartDistrict(links.startDistrict);
    tutorial.SetMarkers(links.markers);
    // The paramedic and the ambulance are optional as a whole: when one is null, its setters are
    // skipped and the component keeps its own initial values. The members inside are passed on
    // unchecked, as are the other links.
    if (links.paramedic) {
        tutorial.SetCharMovement(links.paramedic->movement);
        tutorial.SetStacker(links.paramedic->stacker);
        tutorial.SetCharacterCameraPivot(links.paramedic->cameraPivot);
    }
    if (links.ambulance) {
        tutorial.SetCarMovement(links.ambulance->movement);
        tutorial.SetAmbulanceCameraPivot(links.ambulance->cameraPivot);
    }
    tutorial.SetCamera(links.camera);
    tutorial.SetPool(links.pool);
    tutorial.SetFirstPatientCameraPivot(parts.firstPatientCameraPivot);
    tutorial.SetTutorialAmbulanceCameraPivot(parts.ambulanceCameraPivot);
    tutorial.SetHospitalCameraPivot(parts.hospitalCameraPivot);
    tutorial.SetTutorialPatientPivot(parts.patientPivot);
    tutorial.SetCameraRig(links.cameraRig);
    return parts;
}

} // namespace Orv::Wardhopper
