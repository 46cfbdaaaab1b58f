#include "character/CameraManager.h"

#include "render/Camera.h"
#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void CameraManager::Start()
{
    AttachCameraToCharacter();
}

void CameraManager::AttachCameraToCar(Kiln::GameObject* pivot)
{
    AttachTo(pivot);
}

void CameraManager::AttachCameraToCharacter()
{
    AttachTo(_characterCameraPivot);
}

void CameraManager::AttachTo(Kiln::GameObject* pivot)
{
    if (!_camera || !pivot)
        return;
    _camera->Object().SetParent(pivot, false);
}

} // namespace Orv::Wardhopper
