#pragma once
// The first-run tutorial: "Tutorial" with its Tutorial component and the places it uses, as
// children (world positions from the layout):
//   TutorialPatientPivot          where the first patient is laid
//   FirstPatientCameraPivot       camera place that shows the first patient
//   TutorialAmbulanceCameraPivot  camera place that shows the ambulance
//   HospitalCameraPivot           camera place that shows the hospital
// The camera keeps the walking view's direction in flight, so a sight's camera place defaults to
// the walking camera's offset from the point it looks at, put on the sight's point.
#include "city/layout/CityLayout.h"
#include "math/Math.h"

namespace Kiln {
class Camera;
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager;
class CharacterCarInteraction;
class DistrictPatientSpawner;
class ITutorialMarkers;
class PatientPool;
class Tutorial;
struct AmbulanceParts;
struct ParamedicParts;

struct TutorialTuning {
    // World axes: the camera place relative to the point it shows. The walking camera's mount
    // (0, 19, -17) minus the point ahead of the paramedic it looks at (0, 0, 3).
    Kiln::Vector3 viewOffset { 0.0f, 19.0f, -20.0f };
};

// What the tutorial steers; read during the call, and must outlive the tutorial.
struct TutorialLinks {
    const ParamedicParts* paramedic = nullptr; // its movement, stacker and camera pivot
    const AmbulanceParts* ambulance = nullptr; // its movement and camera pivot
    CharacterCarInteraction* carInteraction = nullptr; // kept off until the first pick-up is shown
    DistrictPatientSpawner* startDistrict = nullptr; // none: nothing is filled on later runs
    ITutorialMarkers* markers = nullptr; // none: the flights show no markers
    PatientPool* pool = nullptr;
    Kiln::Camera* camera = nullptr;
    CameraManager* cameraRig = nullptr;
    Kiln::GameObject* parent = nullptr; // nullptr makes "Tutorial" a root of the scene
};

struct TutorialParts {
    Kiln::GameObject* root = nullptr;
    Tutorial* tutorial = nullptr;
    Kiln::GameObject* patientPivot = nullptr;
    Kiln::GameObject* firstPatientCameraPivot = nullptr;
    Kiln::GameObject* ambulanceCameraPivot = nullptr;
    Kiln::GameObject* hospitalCameraPivot = nullptr;
};

// Where the camera stands to show `view`.
Kiln::Vector3 CameraPlaceOf(const LayoutTutorialView& view, const TutorialTuning& tuning = {});

// Call inside the scene's build, or before its first frame.
TutorialParts BuildTutorial(
    Kiln::Scene& scene, const LayoutTutorial& layout, const TutorialLinks& links, const TutorialTuning& tuning = {});

} // namespace Orv::Wardhopper
