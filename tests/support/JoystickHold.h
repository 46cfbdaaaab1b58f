#pragma once
// Holds the floating joystick the way a thumb does: finger 0 goes down on the centre once, then
// each Hold pushes it 60 px toward a screen direction and runs one frame; Release lets go there.
//
//   JoystickHold stick { touch, { 270, 480 } };
//   stick.Hold({ 1, 0 });   // pressed and pushed right
#include "math/Math.h"
#include "support/TouchScript.h"

namespace Kiln::Testing {

class JoystickHold {
public:
    JoystickHold(TouchScript& touch, Vector2 centre)
        : _touch(&touch)
        , _centre(centre)
    {
    }

    // `screenDirection` may have any non-zero length; pressing first if the finger is up.
    void Hold(Vector2 screenDirection)
    {
        if (!_held) {
            _touch->Press(_centre);
            _held = true;
        }
        _touch->Move(_centre + glm::normalize(screenDirection) * 60.0f);
        _touch->Frames(1);
    }

    // Lifts the finger at the centre and runs the frame that sees it end.
    void Release()
    {
        _touch->Release(_centre);
        _held = false;
    }

private:
    TouchScript* _touch;
    Vector2 _centre;
    bool _held = false;
};

} // namespace Kiln::Testing
