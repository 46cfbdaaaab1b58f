#pragma once
// RunFigures: what a run logs about its own cost, at debug level, for tools/measure.py to read:
// when the first frame was on screen (ms since the process started), and the process's resident
// and peak memory at every minute of game time. Reading the figures allocates nothing, so the
// frames it watches stay as they are.
#include "FrameHook.h"

#include <cstdint>

namespace Orv::Wardhopper::App {

// Milliseconds since this process started: since the kernel started it where the platform says
// (Linux), else since the program's own start-up.
double MillisecondsSinceStart();

// The process's resident memory now and its peak, in KiB; false where the platform does not say.
bool ResidentMemory(std::int64_t& residentKiB, std::int64_t& peakKiB);

// Logs "first frame on screen after N ms" once, the first time it is called with debug logging on.
// The window loop calls it after the first swap; the headless loop's hook after the first frame.
void LogFirstFrame();

// After each frame: the first frame (headless), and the memory every 3600 frames.
class RunFiguresHook final : public FrameHook {
public:
    static constexpr std::int64_t FramesPerMinute = 3600;

    // `headless`: the first frame is on screen once it has run (no window swaps it).
    explicit RunFiguresHook(bool headless)
        : _headless(headless)
    {
    }
    bool AfterFrame(Kiln::Engine& engine) override;

private:
    bool _headless;
    std::int64_t _frames = 0;
};

} // namespace Orv::Wardhopper::App
