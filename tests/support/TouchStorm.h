#pragma once
// Storms of bad touch input for tests, seeded so a storm that breaks something plays again
// exactly: NaN and infinite points, points far off any screen, more fingers than a phone has,
// ends and moves with no begin, thousands of events in one frame.
//
//   const TouchStorm storm { "far off-screen", 60, 40, [](std::mt19937& rng, StormTouch& touch) {
//       touch.step = AnyStep(rng);
//       touch.at = { Uniform(rng, -1e5f, 1e5f), Uniform(rng, -1e5f, 1e5f) };
//   } };
//   storm.Play(seed, [&](const StormTouch& touch, int) { Inject(engine.Input(), touch); },
//       [&](int frame) { RunFrames(1); return !HasFatalFailure(); });
#include "math/Math.h"

#include <functional>
#include <random>

namespace Kiln {
class Input;
}

namespace Kiln::Testing {

// One event of a storm.
struct StormTouch {
    enum class Step { Begin, Move, End, Cancel };
    Step step = Step::Begin;
    int finger = 0;
    Vector2 at { 0.0f };
};

struct TouchStorm {
    const char* name;
    int frames;
    // Events a frame.
    int events;
    // Fills in one event, drawing from the storm's generator.
    std::function<void(std::mt19937&, StormTouch&)> make;

    // Plays the storm from `seed`: each frame, every event goes to `send` (`index` is its place
    // in the frame), then `frame` runs the frame and checks it; false from it ends the storm.
    void Play(unsigned seed, const std::function<void(const StormTouch&, int index)>& send,
        const std::function<bool(int frame)>& frame) const;
};

// What storms draw from: a number in [lo, hi], a step of any kind, and a coordinate no finger
// gives (NaN, an infinity, far off any screen, or smaller than any pixel).
float Uniform(std::mt19937& rng, float lo, float hi);
int Pick(std::mt19937& rng, int lo, int hi);
StormTouch::Step AnyStep(std::mt19937& rng);
float BadCoordinate(std::mt19937& rng);

// Injects the event through Input, the path real fingers take.
void Inject(Input& input, const StormTouch& touch);

} // namespace Kiln::Testing
