#pragma once
// GamePlayer: the game as a player runs it, for benchmarks of the real game scene. The game's
// scenes with the shipped city, booted on a headless engine with the phone's screen; fingers go
// through Kiln::Input like real ones, and every finger action runs the frames it takes.
#include "BenchWorld.h"
#include "PhysicsStepClock.h"

#include "math/Math.h"

namespace Bench {

class GamePlayer {
public:
    static constexpr float FrameTime = 1.0f / 60.0f; // s, the game's frame on a phone

    // Boots into the game scene as a returning player, the step clock's closer in first: past
    // the first-run tutorial, which would keep the car shut until its first pick-up.
    GamePlayer();

    Kiln::Engine& Engine() { return world.engine; }

    void Frames(int n);
    // Runs frames until "TAP TO PLAY" is up and takes taps, then taps it as a player would;
    // throws if it never comes up within ten seconds of game time.
    void TapToPlay();

    // A finger: down, moved (each takes effect in the next frame), up.
    void Press(Kiln::Vector2 at, int finger = 0);
    void Move(Kiln::Vector2 to, int finger = 0);
    void Release(Kiln::Vector2 at, int finger = 0);
    // Down, held `frames` frames, up, and the frame that sees it lift.
    void Tap(Kiln::Vector2 at, int frames = 2);

    World world;
    PhysicsStepClock clock;
};

} // namespace Bench
