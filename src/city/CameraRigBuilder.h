#pragma once
// The camera rig: "CameraRig" with the CameraManager that moves the one game camera between the
// paramedic's pivot (while walking) and the ambulance's (while driving). The camera is hung under
// the paramedic's pivot at once, standing exactly on it (zero local position and rotation), so it
// looks along the pivot from the first frame; the ambulance's pivot is handed over on getting in.
namespace Kiln {
class Camera;
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager;

// Call inside the scene's build, or before its first frame. The pivots carry the view's
// orientation; the camera's own local rotation under them stays the identity.
CameraManager& BuildCameraRig(Kiln::Scene& scene, Kiln::Camera& camera, Kiln::GameObject& characterCameraPivot);

} // namespace Orv::Wardhopper
