#pragma once
// One finger on the screen as a frame sees it.
#include "math/Math.h"

#include <cstdint>

namespace Kiln {

// A touch goes Began -> (Moved | Stationary)* -> Ended or Cancelled. Began lasts exactly one
// frame; Ended and Cancelled are reported for one frame, after which the touch is gone.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = -1; // stable for the life of the touch; ids are reused afterwards
    Vector2 position { 0.0f }; // pixels from the bottom-left corner, inside the screen
    Vector2 deltaPosition { 0.0f }; // pixels moved since the last frame; zero when Began
    TouchPhase phase = TouchPhase::Cancelled;
};

} // namespace Kiln
