/*
 * Wraps one engine frame in hook calls, passing dt by reference.
 */
#include "FrameHook.h"

#include "core/Engine.h"

namespace Orv::Wardhopper::App {

int RunHookedFrame(Kiln::Engine& engine, float dt, FrameHooks hooks)
{
    for (FrameHook* hook : hooks)
        hook->BeforeFrame(engine, dt);
    engine.Frame(dt);
    int status = -1;
    // An ExitStatus must not be negative, or the run would seem to go on.
    for (FrameHook* hook : hooks)
        if (!hook->AfterFrame(engine) && status < 0)
            status = hook->ExitStatus();
    return status;
}

} // namespace Orv::Wardhopper::App
