#pragma once
// Scripted touches for tests: injects through Input (the same path as real fingers) and runs the
// frames in between, so a tap or a drag reaches the game exactly as a player's would.
//
//   TouchScript touch(engine);
//   touch.Tap({270, 480});                      // down, one frame held, up
//   touch.Drag({100, 100}, {300, 100}, 10);     // down, ten frames of moves, up
#include "math/Math.h"

namespace Kiln {
class Engine;
}

namespace Kiln::Testing {

class TouchScript {
public:
    explicit TouchScript(Engine& engine, float frameTime = 1.0f / 60.0f)
        : _engine(&engine)
        , _frameTime(frameTime)
    {
    }

    // Raw steps: queue one event; it takes effect in the next frame's poll.
    void Begin(Vector2 at, int finger = 0);
    void Move(Vector2 to, int finger = 0);
    void End(Vector2 at, int finger = 0);
    void Cancel(Vector2 at, int finger = 0);
    void Frames(int n = 1);

    // Begin and run the frame that sees it Began.
    void Press(Vector2 at, int finger = 0);
    // End and run the frame that sees it Ended.
    void Release(Vector2 at, int finger = 0);
    // Press, `holdFrames` frames down in all, release.
    void Tap(Vector2 at, int finger = 0, int holdFrames = 1);
    // Press at `from`, then one move per frame for `steps` frames along the line to `to`, release
    // at `to`.
    void Drag(Vector2 from, Vector2 to, int steps, int finger = 0);

private:
    Engine* _engine;
    float _frameTime;
};

} // namespace Kiln::Testing
