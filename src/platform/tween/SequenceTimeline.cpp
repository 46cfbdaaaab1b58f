#include "tween/SequenceTimeline.h"

#include "tween/TweenRecord.h"

#include <algorithm>
#include <cmath>

namespace Kiln {
namespace Detail {

bool SequenceTimeline::Reached(double time, double mark)
{
    return time >= mark - 1e-6 * std::max(1.0, std::fabs(mark));
}

void SequenceTimeline::AdvanceTo(std::uint32_t index, double time)
{
    SequenceRecord& s = _runner.SequenceAt(index);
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
            if (!_runner.IsLive(step.child))
                continue;
            const double event
                = _runner.IsTouched(step.child) ? step.at + NextEvent(step.child, local - step.at) : step.at;
            if (event < next && !Reached(local, event))
                next = event;
        }
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const SequenceStep step = s.steps[i];
            if (!_runner.IsLive(step.child) || !Reached(next, step.at))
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
        if (_runner.IsLive(step.child))
            return;
    _runner.FinishSequence(index, true);
}

double SequenceTimeline::NextEvent(const TweenItemRef& item, double time) const
{
    if (!item.isSequence) {
        const TweenRecord& t = _runner.TweenAt(item.index);
        if (!Reached(time, t.delay))
            return t.delay;
        if (!Reached(time, t.delay + t.duration))
            return t.delay + t.duration;
        return Never;
    }
    const SequenceRecord& s = _runner.SequenceAt(item.index);
    if (!Reached(time, s.delay))
        return s.delay;
    const double local = time - s.delay;
    double best = Never;
    const double span = Span(s);
    if (!Reached(local, span))
        best = span;
    for (const SequenceStep& step : s.steps) {
        if (!_runner.IsLive(step.child))
            continue;
        const double event = _runner.IsTouched(step.child) ? step.at + NextEvent(step.child, local - step.at) : step.at;
        if (event < best && !Reached(local, event))
            best = event;
    }
    return s.delay + best;
}

double SequenceTimeline::Duration(const TweenItemRef& item) const
{
    if (!item.isSequence) {
        const TweenRecord& t = _runner.TweenAt(item.index);
        return t.delay + t.duration;
    }
    const SequenceRecord& s = _runner.SequenceAt(item.index);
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
