/*
 * Turns two stacker events into a marker's visibility and screen position. Show stores the anchor
 * and camera, and LateUpdate keeps projecting that pair until Hide clears the active flag. The
 * stacker must be set before the component is enabled, because OnEnable subscribes through it.
 */
#include "feedback/MaxMarkerFollower.h"

#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {

void MaxMarkerFollower::OnEnable()
{
    _stacker->CharacterMaxCapacityReached.Subscribe(this, &MaxMarkerFollower::Show);
    _stacker->DropPatient.Subscribe(this, &MaxMarkerFollower::Hide);
}

void MaxMarkerFollower::OnDisable()
{
    _stacker->CharacterMaxCapacityReached.Unsubscribe(this, &MaxMarkerFollower::Show);
    _stacker->DropPatient.Unsubscribe(this, &MaxMarkerFollower::Hide);
}

void MaxMarkerFollower::Show(Kiln::GameObject* anchor, Kiln::Camera* camera)
{
    _target = anchor;
    _camera = camera;
    if (!_target || !_camera)
        return;
    _inScreenPosition = _camera->WorldToScreenPoint(_target->Transform().Position());
    _isActive = true;
    // Placed before it is switched on, so it does not appear at its previous spot.
    MoveMarker(_inScreenPosition);
    _marker->Object().SetActive(true);
}

void MaxMarkerFollower::Hide()
{
    _marker->Object().SetActive(false);
    _isActive = false;
}

void MaxMarkerFollower::LateUpdate()
{
    if (_isActive)
        _inScreenPosition = _camera->WorldToScreenPoint(_target->Transform().Position());
    // Not tied to _isActive: while hidden this reapplies the last projection.
    if (!TutorialComplete())
        MoveMarker(_inScreenPosition);
}

void MaxMarkerFollower::MoveMarker(Kiln::Vector3 screen)
{
    _marker->SetScreenPosition({ screen.x, screen.y });
}

} // namespace Orv::Wardhopper
