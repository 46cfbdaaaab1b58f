#include "tween/SequenceTimeline.h"

#include "tween/TweenRecord.h"

#include <algorithm>

namespace Kiln {
namespace Detail {

// Straight to the pools, so the walk's many look-ups inline here.
TweenRecord& SequenceTimeline::TweenAt(std::uint32_t index) const
{
    return _runner._tweens.At(index);
}
SequenceRecord& SequenceTimeline::SequenceAt(std::uint32_t index) const
{
    return _runner._sequences.At(index);
}

bool SequenceTimeline::IsLive(const TweenItemRef& item) const
{
    return item.isSequence ? _runner._sequences.Playing(item.index, item.generation) != nullptr
                           : _runner._tweens.Playing(item.index, item.generation) != nullptr;
}

bool SequenceTimeline::IsTouched(const TweenItemRef& item) const
{
    return item.isSequence ? SequenceAt(item.index).touched : TweenAt(item.index).touched;
}

void SequenceTimeline::AdvanceTo(std::uint32_t index, double time)
{
    SequenceRecord& s = SequenceAt(index);
    if (s.state != ItemState::Playing || (s.touched && time <= s.elapsed))
        return;
    s.touched = true;
    const std::uint32_t generation = s.generation;
    if (!Reached(time, s.delay)) {
        s.elapsed = time;
        return;
    }
    const double span = Span(s);
    const bool toEnd = Reached(time, s.delay + span);
    const double target = toEnd ? span : time - s.delay;
    s.elapsed = toEnd ? s.delay + span : time;

    // Walk the frame's stretch of timeline from one event (a step beginning or ending, anywhere
    // inside nested sequences too) to the next, so that everything happens in time order and a
    // step that begins reads the value its predecessor just left.
    // Steps may be added by callbacks during the walk: the vector is indexed afresh every time.
    for (;;) {
        const double local = s.local;
        double next = target;
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const SequenceStep step = s.steps[i];
            if (!IsLive(step.child))
                continue;
            const double event = IsTouched(step.child) ? step.at + NextEvent(step.child, local - step.at) : step.at;
            if (event < next && !Reached(local, event))
                next = event;
        }
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const SequenceStep step = s.steps[i];
            if (!IsLive(step.child) || !Reached(next, step.at))
                continue;
            const double duration = Duration(step.child);
            _runner.AdvanceItemTo(
                step.child, Reached(next, step.at + duration) ? duration : std::max(0.0, next - step.at));
            if (s.generation != generation || s.state != ItemState::Playing)
                return; // killed or completed by a callback of that step
        }
        s.local = next;
        if (next >= target)
            break;
    }

    if (!Reached(s.local, Span(s)))
        return;
    for (const SequenceStep& step : s.steps)
        if (IsLive(step.child))
            return;
    _runner.FinishSequence(index, true);
}

double SequenceTimeline::NextEvent(const TweenItemRef& item, double time) const
{
    if (!item.isSequence) {
        const TweenRecord& t = TweenAt(item.index);
        if (!Reached(time, t.delay))
            return t.delay;
        if (!Reached(time, t.delay + t.duration))
            return t.delay + t.duration;
        return Never;
    }
    const SequenceRecord& s = SequenceAt(item.index);
    if (!Reached(time, s.delay))
        return s.delay;
    const double local = time - s.delay;
    double best = Never;
    const double span = Span(s);
    if (!Reached(local, span))
        best = span;
    for (const SequenceStep& step : s.steps) {
        if (!IsLive(step.child))
            continue;
        const double event = IsTouched(step.child) ? step.at + NextEvent(step.child, local - step.at) : step.at;
        if (event < best && !Reached(local, event))
            best = event;
    }
    return s.delay + best;
}

double SequenceTimeline::Duration(const TweenItemRef& item) const
{
    if (!item.isSequence) {
        const TweenRecord& t = TweenAt(item.index);
        return t.delay + t.duration;
    }
    const SequenceRecord& s = SequenceAt(item.index);
    return s.delay + Span(s);
}

double SequenceTimeline::Span(const SequenceRecord& sequence) const
{
    // Killed steps still hold their place, so killing one does not pull the end in.
    double end = sequence.intervalEnd;
    for (const SequenceStep& step : sequence.steps)
        end = std::max(end, step.at + Duration(step.child));
    return end;
}

} // namespace Detail
} // namespace Kiln
