#pragma once
// CameraManager: hangs the one game camera under the pivot of whoever the player controls, the
// paramedic's while walking and the ambulance's while driving.
//
// Switching is instant: the camera becomes the pivot's child keeping its local values (not its
// world pose), so it takes the same pose relative to the new pivot that it had under the old one
// and from then on moves and turns with it. On its first frame it goes under the paramedic's.
//
// A camera flight (the first-run tutorial's) holds the camera: while held the rig does not move
// it, attaching only changes which pivot is current (so getting in or out mid-flight is not
// lost), and ReleaseCamera puts the camera under the current pivot with the local pose it had
// when it was held (the rig's own: standing on the pivot), wherever the flight left it.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {
class Camera;
class GameObject;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager : public Kiln::Component {
public:
    // The game camera that is moved between pivots.
    Kiln::Camera* Camera() const { return _camera; }

    void AttachCameraToCar(Kiln::GameObject* pivot);
    void AttachCameraToCharacter();

    // Detaches the camera, keeping its world pose, for a mover of its own; a second hold does
    // nothing.
    void HoldCamera();
    // Hands the camera back to the rig, under the current pivot; harmless when not held.
    void ReleaseCamera();
    bool IsCameraHeld() const { return _held; }
    // The pivot the camera hangs under, or will when released.
    Kiln::GameObject* CurrentPivot() const { return _currentPivot; }

    // Scene data.
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetCharacterCameraPivot(Kiln::GameObject* pivot) { _characterCameraPivot = pivot; }
    Kiln::GameObject* CharacterCameraPivot() const { return _characterCameraPivot; }

    void Start() override;

private:
    void AttachTo(Kiln::GameObject* pivot);

    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _characterCameraPivot = nullptr;
    Kiln::GameObject* _currentPivot = nullptr;
    bool _held = false;
    // The camera's pose under its pivot when it was held.
    Kiln::Vector3 _heldLocalPosition { 0.0f };
    Kiln::Quaternion _heldLocalRotation { 1.0f, 0.0f, 0.0f, 0.0f };
    Kiln::Vector3 _heldLocalScale { 1.0f };
};

} // namespace Orv::Wardhopper
