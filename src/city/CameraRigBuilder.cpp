/*
 * Zeroes the camera's local pose and parents it to the walking pivot, after giving the new
 * CameraManager both.
 */
#include "city/CameraRigBuilder.h"

#include "character/CameraManager.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {

CameraManager& BuildCameraRig(Kiln::Scene& scene, Kiln::Camera& camera, Kiln::GameObject& characterCameraPivot)
{
    Kiln::GameObject& rig = scene.CreateObject("CameraRig");
    CameraManager& manager = rig.AddComponent<CameraManager>();
    manager.SetCamera(&camera);
    manager.SetCharacterCameraPivot(&characterCameraPivot);
    // Whatever pose the camera had is overwritten, scale included, so from here on the pivot alone
    // places the view.
    Kiln::Transform& transform = camera.Object().Transform();
    transform.SetLocalPosition({ 0.0f, 0.0f, 0.0f });
    transform.SetLocalRotation(Kiln::Math::Identity());
    transform.SetLocalScale({ 1.0f, 1.0f, 1.0f });
    camera.Object().SetParent(&characterCameraPivot, false);
    return manager;
}

} // namespace Orv::Wardhopper
