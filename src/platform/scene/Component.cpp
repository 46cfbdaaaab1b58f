/*
 * Turns a component's flags into lifecycle hooks. GameObject calls WakeIfNeeded, then
 * RefreshRunning, when activity may have changed, while SetEnabled needs only the latter.
 * RefreshRunning acts just when the wanted state differs from _running, so repeated calls raise
 * nothing twice.
 */
#include "scene/Component.h"

#include "core/Engine.h"
#include "routine/RoutineScheduler.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Kiln {

Component::~Component()
{
    if (_object)
        Engine().Forget(*this);
}

Transform& Component::Transform() const
{
    return _object->Transform();
}
Engine& Component::Engine() const
{
    return _object->OwnerScene().Engine();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled || _destroyed)
        return;
    _enabled = enabled;
    RefreshRunning();
}

void Component::WakeIfNeeded()
{
    if (_awake || _destroyed || !_object->_live || !_object->_activeInHierarchy)
        return;
    _awake = true;
    Awake();
}

void Component::RefreshRunning()
{
    // _awake is tested before _object is touched, so SetEnabled also works on a component that has
    // not been attached yet.
    const bool should = _enabled && _awake && !_destroyed && _object->_live && _object->_activeInHierarchy;
    if (should == _running)
        return;
    Kiln::Engine& engine = Engine();
    // Updated before the hooks run, so a hook that calls SetEnabled compares against the new
    // state.
    _running = should;
    if (should) {
        engine.Register(*this);
        if (!_started)
            engine.QueueStart(*this);
        OnEnable();
    } else {
        engine.Unregister(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return Engine().Routines().Start(std::move(routine), this);
}
void Component::StopRoutine(RoutineHandle handle)
{
    Engine().Routines().Stop(handle);
}
void Component::StopAllRoutines()
{
    Engine().Routines().StopAllOwnedBy(this);
}

} // namespace Kiln
