#pragma once
// One raw input event as it joins Input's queue, before it is merged or applied: what a session
// recorder keeps, and what Input::Feed takes back to play a session again.
#include "input/Key.h"
#include "math/Math.h"

#include <cstdint>

namespace Kiln {

struct InputEvent {
    // CancelAll is Input::CancelAll (every live touch ends as Cancelled at the next poll, earlier
    // queued events are dropped); KeyPress is a press of `key`. The rest are one finger's events.
    enum class Kind : std::uint8_t { Begin, Move, End, Cancel, CancelAll, KeyPress };
    // Where a touch came from; with `device` and `id` it names one finger. Injected touches are
    // reported with `id` as their finger id; fingers and the mouse get the lowest free id.
    enum class Source : std::uint8_t { Injected, Mouse, Finger };

    Kind kind = Kind::Begin;
    Source source = Source::Injected;
    std::int64_t device = 0;
    std::int64_t id = 0;
    Vector2 position { 0.0f }; // pixels from the bottom-left, already clamped into the screen
    bool valid = true; // false: the source sent NaN or absurd coordinates (position is then 0, 0)
    Key key = Key::Back; // KeyPress only
};

} // namespace Kiln
