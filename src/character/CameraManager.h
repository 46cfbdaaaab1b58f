#pragma once
// CameraManager: hangs the one game camera under the pivot of whoever the player controls, the
// paramedic's while walking and the ambulance's while driving.
//
// Switching is instant: the camera becomes the pivot's child keeping its local values (not its
// world pose), so it takes the same pose relative to the new pivot that it had under the old one
// and from then on moves and turns with it. On its first frame it goes under the paramedic's.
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

    // Scene data.
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetCharacterCameraPivot(Kiln::GameObject* pivot) { _characterCameraPivot = pivot; }
    Kiln::GameObject* CharacterCameraPivot() const { return _characterCameraPivot; }

    void Start() override;

private:
    void AttachTo(Kiln::GameObject* pivot);

    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _characterCameraPivot = nullptr;
};

} // namespace Orv::Wardhopper
