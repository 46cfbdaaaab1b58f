#pragma once
// Runs the engine with no display and no GL: fixed frames of 1/60 s, so a run is the same every
// time for a given seed (a replay hook may give each frame its recorded step instead).
#include "FrameHook.h"

namespace Kiln {
class Engine;
}

namespace Orv::Wardhopper::App {

class HeadlessLoop {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    explicit HeadlessLoop(Kiln::Engine& engine)
        : _engine(&engine)
    {
    }
    // Runs `frames` frames, or fewer when a hook ends the run or a stop signal comes
    // (StopSignals: the run ends after the frame it came in); returns the process exit status
    // (0, or the status of the hook that ended the run).
    int Run(int frames, FrameHooks hooks = {});

private:
    Kiln::Engine* _engine;
};

} // namespace Orv::Wardhopper::App
