#pragma once
// PhysicsStepClock: times the engine's physics steps from inside Engine::Frame, without touching
// the engine: in a frame, a step (PhysicsWorld::Step and DispatchEvents) runs between the last
// FixedUpdate of its fixed step and the first FixedUpdate of the next one or the first Update.
//
// Two probe components mark those two points, relying on the frame walking each phase in the
// order components started running:
// - the closer goes first: Install() it before any scene is loaded (it lives in the persistent
//   scene), so its FixedUpdate and Update are the first of their lists;
// - the opener goes last: Arm() it once the scene is settled, so its FixedUpdate is the last.
// A component that starts running after Arm() puts its FixedUpdate after the opener and into the
// figure; arm again after such changes.
#include <chrono>
#include <cstdint>

namespace Kiln {
class Component;
class Engine;
} // namespace Kiln

namespace Bench {

class PhysicsStepClock {
public:
    using Clock = std::chrono::steady_clock;

    // The closer: call before the first scene loads, then run one frame (probes start next frame).
    void Install(Kiln::Engine& engine);
    // The opener, made anew at the end of the list; takes effect from the frame after the next.
    void Arm(Kiln::Engine& engine);

    // Steps timed and their total since the last Reset.
    std::uint64_t Steps() const { return _steps; }
    Clock::duration Total() const { return _total; }
    void Reset()
    {
        _steps = 0;
        _total = {};
    }

    // Probe side.
    void Open() { _openedAt = Clock::now(), _open = true; }
    void Close()
    {
        if (!_open)
            return;
        _total += Clock::now() - _openedAt;
        ++_steps;
        _open = false;
    }

private:
    Clock::time_point _openedAt {};
    bool _open = false;
    std::uint64_t _steps = 0;
    Clock::duration _total {};
    Kiln::Component* _opener = nullptr;
};

} // namespace Bench
