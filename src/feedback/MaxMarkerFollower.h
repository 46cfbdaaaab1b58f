#pragma once
// MaxMarkerFollower: the full-stack marker. Shown at the paramedic's capacity anchor when the
// stack is full (CharacterMaxCapacityReached), hidden when the stack starts flying into the
// ambulance (DropPatient).
//
// While shown it projects the anchor every frame (no clamping, no behind-camera correction), but
// moves the marker there only while the tutorial is not complete; after that the marker stays
// where it was put when shown. Subscribed only while enabled.
#include "event/Callback.h"
#include "math/Math.h"
#include "scene/Component.h"

#include <utility>

namespace Kiln {
class Camera;
class GameObject;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class PatientsStacker;

class MaxMarkerFollower : public Kiln::Component {
public:
    bool IsShown() const { return _isActive; }
    Kiln::Vector3 InScreenPosition() const { return _inScreenPosition; }

    // Scene data. Until the tutorial is wired the flag reads as complete.
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetMarker(Kiln::UiRect* marker) { _marker = marker; }
    void SetIsTutorialComplete(Kiln::Callback<bool()> isComplete) { _isTutorialComplete = std::move(isComplete); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Show(Kiln::GameObject* anchor, Kiln::Camera* camera);
    void Hide();
    void MoveMarker(Kiln::Vector3 screen);
    bool TutorialComplete() const { return !_isTutorialComplete || _isTutorialComplete(); }

    PatientsStacker* _stacker = nullptr;
    Kiln::UiRect* _marker = nullptr;
    Kiln::Callback<bool()> _isTutorialComplete;
    Kiln::Vector3 _inScreenPosition { 0.0f };
    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _target = nullptr;
    bool _isActive = false;
};

} // namespace Orv::Wardhopper
