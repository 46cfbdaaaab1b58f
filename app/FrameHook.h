#pragma once
// FrameHook: what the run loops (headless and windowed) call around each Engine::Frame, in the
// order the hooks are given: a replay sets the frame's time step and feeds its touches, a
// recorder writes them down, the invariant checker and the report look at the frame's outcome.
// Hooks only read the game (a replay also writes into Input, the way a finger does).
#include <span>

namespace Kiln {
class Engine;
}

namespace Orv::Wardhopper::App {

class FrameHook {
public:
    virtual ~FrameHook() = default;
    // Before Engine::Frame. `dt` is the time step the loop measured (1/60 s headless); a hook may
    // replace it.
    virtual void BeforeFrame(Kiln::Engine& engine, float& dt)
    {
        (void)engine;
        (void)dt;
    }
    // After Engine::Frame. False ends the run after this frame; the loop then returns this
    // hook's ExitStatus().
    virtual bool AfterFrame(Kiln::Engine& engine)
    {
        (void)engine;
        return true;
    }
    virtual int ExitStatus() const { return 0; }
};

using FrameHooks = std::span<FrameHook* const>;

// Runs one frame with the hooks around it. Returns -1 while the run goes on, else the exit status
// of the first hook that ended it (every hook still sees the frame's end).
int RunHookedFrame(Kiln::Engine& engine, float dt, FrameHooks hooks);

} // namespace Orv::Wardhopper::App
