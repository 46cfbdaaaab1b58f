/*
 * Moves one camera between pivots by reparenting it. Both attach calls end in AttachTo, which
 * records the pivot even during a hold. HoldCamera saves the local pose, and ReleaseCamera
 * restores it under whichever pivot is current by then.
 */
#include "character/CameraManager.h"

#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"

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
    // Recorded before the held check, so a switch made during a hold takes effect on release.
    _currentPivot = pivot;
    if (_held)
        return;
    _camera->Object().SetParent(pivot, false);
}

void CameraManager::HoldCamera()
{
    if (!_camera || _held)
        return;
    _held = true;
    Kiln::Transform& camera = _camera->Object().Transform();
    if (!_currentPivot)
        _currentPivot = _camera->Object().Parent() ? _camera->Object().Parent() : _characterCameraPivot;
    // Read before the detach below: without a parent, the local values would be the world pose.
    _heldLocalPosition = camera.LocalPosition();
    _heldLocalRotation = camera.LocalRotation();
    _heldLocalScale = camera.LocalScale();
    _camera->Object().SetParent(nullptr, true);
}

void CameraManager::ReleaseCamera()
{
    if (!_held)
        return;
    _held = false;
    if (!_currentPivot)
        return;
    Kiln::Transform& camera = _camera->Object().Transform();
    _camera->Object().SetParent(_currentPivot, false);
    camera.SetLocalPosition(_heldLocalPosition);
    camera.SetLocalRotation(_heldLocalRotation);
    camera.SetLocalScale(_heldLocalScale);
}

} // namespace Orv::Wardhopper
