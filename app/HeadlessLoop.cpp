#include "HeadlessLoop.h"
#include "StopSignals.h"

#include "log/Log.h"

#include <string>

#include "core/Engine.h"

namespace Orv::Wardhopper::App {

int HeadlessLoop::Run(int frames, FrameHooks hooks)
{
    for (int i = 0; i < frames; ++i) {
        if (const int status = RunHookedFrame(*_engine, FrameTime, hooks); status >= 0)
            return status;
        // Between two frames, as a window's close is seen: the frame that was running finished.
        if (const int signal = StopSignals::Caught(); signal != 0) {
            Kiln::Log::Info(std::string("stopping: ") + StopSignals::Name(signal) + " after frame " + std::to_string(i));
            return 0;
        }
    }
    return 0;
}

} // namespace Orv::Wardhopper::App
