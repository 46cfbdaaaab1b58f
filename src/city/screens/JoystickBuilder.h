#pragma once
// The floating joystick of the in-game screen: a ring and a knob drawn with the UI's shapes on a
// screen canvas, both hidden until a finger goes down, and the TouchInput that moves them.
#include "city/screens/UiStyle.h"
#include "math/Math.h"

namespace Kiln {
class Canvas;
class GameObject;
} // namespace Kiln

namespace Orv::Wardhopper {

class TouchInput;

struct JoystickTuning {
    // Canvas units: how far the knob may leave the ring's centre (pixels = this x canvas scale).
    float maxTouchShift = 130.0f;
    // Canvas units; the ring's outer diameter matches the knob's reach, the knob sits inside.
    float ringDiameter = 260.0f;
    float ringThickness = 16.0f;
    float knobDiameter = 120.0f;
    Kiln::Color ringColor = Palette::RingWhite;
    Kiln::Color knobColor = Palette::KnobWhite;
};

// Builds "Joystick" (with its TouchInput) under `canvas`'s object, holding "TouchPadCircle" and,
// drawn over it, "TouchPadStick". Neither image catches pointer hits, so a shown joystick never
// counts as UI under the finger. The radius is turned into pixels when the joystick wakes, by
// the canvas's scale factor for the screen size at that moment.
TouchInput& BuildJoystick(Kiln::Canvas& canvas, const JoystickTuning& tuning = {});

} // namespace Orv::Wardhopper
