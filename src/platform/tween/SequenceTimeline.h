#pragma once
// SequenceTimeline: walks a sequence's timeline through one stretch of time. Private to tween/:
// the runner makes one for each walk.
//
// The walk goes from one event (a step beginning or ending, anywhere inside nested sequences too)
// to the next, so everything happens in time order and a step that begins reads the value its
// predecessor just left. Steps may be added, killed or completed by callbacks during the walk.
#include "tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kiln {
namespace Detail {

struct SequenceRecord;
struct TweenRecord;

class SequenceTimeline {
public:
    static constexpr double Never = std::numeric_limits<double>::infinity();

    // A mark counts as reached a hair early (a millionth, relative). Frame times and durations
    // come in as floats: sixty frames of 1/60 s or fifty of 0.02 s must finish a one-second tween,
    // and a step that ends exactly where the next begins must not leave a sliver of time between.
    // Inline: every tween's step asks it twice.
    static bool Reached(double time, double mark) { return time >= mark - 1e-6 * std::max(1.0, std::fabs(mark)); }

    explicit SequenceTimeline(TweenRunner& runner)
        : _runner(runner)
    {
    }

    // Moves the sequence in slot `index` to `time` on its own clock (its delay included), running
    // its steps and finishing it when its span is walked and no step is left playing.
    void AdvanceTo(std::uint32_t index, double time);
    // The earliest moment after `time`, in the item's clock, at which something in it begins or
    // ends; Never when nothing is left.
    double NextEvent(const TweenItemRef& item, double time) const;
    // Delay plus duration (a tween) or span (a sequence).
    double Duration(const TweenItemRef& item) const;
    // Where a sequence's last step or interval ends.
    double Span(const SequenceRecord& sequence) const;

private:
    TweenRecord& TweenAt(std::uint32_t index) const;
    SequenceRecord& SequenceAt(std::uint32_t index) const;
    bool IsLive(const TweenItemRef& item) const;
    bool IsTouched(const TweenItemRef& item) const;

    TweenRunner& _runner;
};

} // namespace Detail
} // namespace Kiln
