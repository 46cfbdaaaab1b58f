/*
 * Steps the engine a fixed number of times and stops early on the first non-negative hook status.
 */
#include "HeadlessLoop.h"

#include "core/Engine.h"

namespace Orv::Wardhopper::App {

int HeadlessLoop::Run(int frames, FrameHooks hooks)
{
    for (int i = 0; i < frames; ++i)
        if (const int status = RunHookedFrame(*_engine, FrameTime, hooks); status >= 0)
            return status;
    return 0;
}

} // namespace Orv::Wardhopper::App
