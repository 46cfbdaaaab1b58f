/*
 * Decides after each frame's updates which of two hints is switched on. Start settles whether
 * hints apply to this run, the two event handlers latch what the player has already done, and
 * LateUpdate combines those flags with the paramedic's present state. The results go through
 * Switch, which keeps the shown flags in step with the objects.
 */
#include "feedback/FirstRunHints.h"

#include "character/CharacterMovement.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {

// The shown flags begin as true, so asking for false here counts as a change and does reach
// SetActive.
void FirstRunHints::Awake()
{
    // Both start hidden; Switch only acts on a change.
    Switch(_dragHint, _dragShown, false);
    Switch(_loadHint ? &_loadHint->Object() : nullptr, _loadShown, false);
}

void FirstRunHints::OnEnable()
{
    if (_charMovement)
        _charMovement->StartRun.Subscribe(this, &FirstRunHints::OnRun);
    if (_stacker)
        _stacker->DropLastPatient.Subscribe(this, &FirstRunHints::OnLoaded);
}

void FirstRunHints::OnDisable()
{
    if (_charMovement)
        _charMovement->StartRun.Unsubscribe(this, &FirstRunHints::OnRun);
    if (_stacker)
        _stacker->DropLastPatient.Unsubscribe(this, &FirstRunHints::OnLoaded);
}

void FirstRunHints::Start()
{
    // Asked once and kept, so completing the tutorial during the run does not end the hints.
    _firstRun = _isTutorialComplete && !_isTutorialComplete();
}

void FirstRunHints::Switch(Kiln::GameObject* object, bool& shown, bool show)
{
    if (shown == show)
        return;
    shown = show;
    if (object)
        object->SetActive(show);
}

void FirstRunHints::LateUpdate()
{
    const bool mayWalk = _charMovement && !_charMovement->StopMovement() && _charMovement->Object().ActiveInHierarchy();
    Switch(_dragHint, _dragShown, _firstRun && !_dragged && mayWalk);

    bool load = _firstRun && !_loaded && mayWalk && _stacker && !_stacker->Patients().empty() && _camera && _backDoor;
    Kiln::Vector3 s { 0.0f };
    // A point behind the camera still projects to some x and y, so z must be positive before they
    // are used.
    if (load) {
        s = _camera->WorldToScreenPoint(_backDoor->Transform().Position());
        load = s.z > 0.0f;
    }
    Switch(_loadHint ? &_loadHint->Object() : nullptr, _loadShown, load);
    if (load && _loadHint)
        _loadHint->SetScreenPosition({ s.x, s.y });
}

} // namespace Orv::Wardhopper
