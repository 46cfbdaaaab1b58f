#pragma once
// FirstRunHints: the two words a first-time player needs beside the tutorial's flights.
//
// - The drag hint ("Hold and drag to walk") shows on a first run whenever the paramedic may walk,
//   until the first time it runs (the first drag of the joystick); then it is gone for good.
// - The load hint ("LOAD HERE", over an arrow down to the ambulance's back door) stands at the
//   back door on the screen while the paramedic carries patients and has never handed any over,
//   and is gone for good after the first hand-over.
// A run on which the tutorial was already complete shows neither. Evaluated after every frame's
// updates; objects are switched only when what they show changes.
#include "event/Callback.h"
#include "scene/Component.h"

#include <utility>

namespace Kiln {
class Camera;
class GameObject;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class CharacterMovement;
class PatientsStacker;

class FirstRunHints : public Kiln::Component {
public:
    bool IsDragHintShown() const { return _dragShown; }
    bool IsLoadHintShown() const { return _loadShown; }

    // Scene data. Until the tutorial is wired the flag reads as complete (no hints).
    void SetIsTutorialComplete(Kiln::Callback<bool()> isComplete) { _isTutorialComplete = std::move(isComplete); }
    void SetCharMovement(CharacterMovement* movement) { _charMovement = movement; }
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetBackDoor(Kiln::GameObject* door) { _backDoor = door; }
    void SetDragHint(Kiln::GameObject* hint) { _dragHint = hint; }
    void SetLoadHint(Kiln::UiRect* hint) { _loadHint = hint; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void OnRun() { _dragged = true; }
    void OnLoaded() { _loaded = true; }
    static void Switch(Kiln::GameObject* object, bool& shown, bool show);

    Kiln::Callback<bool()> _isTutorialComplete;
    CharacterMovement* _charMovement = nullptr;
    PatientsStacker* _stacker = nullptr;
    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _backDoor = nullptr;
    Kiln::GameObject* _dragHint = nullptr;
    Kiln::UiRect* _loadHint = nullptr;
    // A run that began with the tutorial complete never shows a hint.
    bool _firstRun = false;
    bool _dragged = false;
    bool _loaded = false;
    bool _dragShown = true;
    bool _loadShown = true;
};

} // namespace Orv::Wardhopper
