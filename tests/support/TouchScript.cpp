/*
 * Turns scripted gestures into injected input events and engine frames. Press and Release each
 * queue an event and run the frame that handles it; Tap and Drag are built on them, so the whole
 * gesture has been played when the call returns.
 */
#include "support/TouchScript.h"

#include "core/Engine.h"
#include "input/Input.h"

#include <algorithm>

namespace Kiln::Testing {

void TouchScript::Begin(Vector2 at, int finger)
{
    _engine->Input().InjectBegin(finger, at);
}
void TouchScript::Move(Vector2 to, int finger)
{
    _engine->Input().InjectMove(finger, to);
}
void TouchScript::End(Vector2 at, int finger)
{
    _engine->Input().InjectEnd(finger, at);
}
void TouchScript::Cancel(Vector2 at, int finger)
{
    _engine->Input().InjectCancel(finger, at);
}

void TouchScript::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        _engine->Frame(_frameTime);
}

void TouchScript::Press(Vector2 at, int finger)
{
    Begin(at, finger);
    Frames(1);
}

void TouchScript::Release(Vector2 at, int finger)
{
    End(at, finger);
    Frames(1);
}

void TouchScript::Tap(Vector2 at, int finger, int holdFrames)
{
    Press(at, finger);
    // Press has already run one held frame: a hold of 3 adds 2 more, and 1 or less adds none.
    Frames(std::max(holdFrames, 1) - 1);
    Release(at, finger);
}

void TouchScript::Drag(Vector2 from, Vector2 to, int steps, int finger)
{
    Press(from, finger);
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // From x 100 to 300 in 10 steps, the first move lands on 120 and the last on 300.
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), finger);
        Frames(1);
    }
    Release(to, finger);
}

} // namespace Kiln::Testing
