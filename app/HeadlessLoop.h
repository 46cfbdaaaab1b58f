#pragma once
// Runs the engine with no display and no GL: fixed frames of 1/60 s, so a run is the same every
// time for a given seed.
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
    // Runs `frames` frames; returns the process exit status (0).
    int Run(int frames);

private:
    Kiln::Engine* _engine;
};

} // namespace Orv::Wardhopper::App
