/*
 * Builds and controls a sequence through a small copyable handle: each call resolves the runner,
 * index and generation to a live record, then changes that record or asks the runner to act.
 * Appending reads the timeline's current span as the start time and remembers it in lastAppendAt,
 * which later joins reuse, so the order of calls decides the layout. Step times are measured from
 * the end of the sequence's own delay. Builder calls return the same handle even when nothing was
 * placed, so chains continue on a stale handle without effect.
 */
#include "tween/SequenceHandle.h"

#include "tween/SequenceTimeline.h"
#include "tween/TweenRecord.h"
#include "tween/TweenRunner.h"

#include <algorithm>

namespace Kiln {

namespace {
double Seconds(float value)
{
    // NaN fails the comparison too, so it becomes 0 just like a negative time.
    return value > 0.0f ? static_cast<double>(value) : 0.0;
}
} // namespace

bool SequenceHandle::IsPlaying() const
{
    return _runner && _runner->PlayingSequence(_index, _generation);
}

void SequenceHandle::Kill(bool complete) const
{
    if (!IsPlaying())
        return;
    // The final true marks the index as a sequence slot; tweens live in a separate pool with their
    // own indices.
    const Detail::TweenItemRef item { _index, _generation, true };
    if (complete)
        _runner->CompleteItem(item);
    else
        _runner->KillItem(item);
}

// Every placement goes through the runner's AddStep, which refuses what cannot be placed. A tween
// from another runner is refused as stale: its slot numbers mean nothing here.

SequenceHandle SequenceHandle::Append(TweenHandle tween) const
{
    Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    if (!s)
        return *this;
    // Read before the step is added, since the new child would extend the span. With steps ending
    // at 0.5, a 1 s tween starts at 0.5 and the span becomes 1.5.
    const double at = Detail::SequenceTimeline(*_runner).Span(*s);
    const Detail::TweenItemRef child { tween._index, tween._runner == _runner ? tween._generation : 0u, false };
    // A refused child leaves the mark alone, so a following Join still lines up with the last
    // successful append.
    if (_runner->AddStep(_index, _generation, child, at))
        s->lastAppendAt = at;
    return *this;
}

SequenceHandle SequenceHandle::Append(SequenceHandle sequence) const
{
    Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    if (!s)
        return *this;
    const double at = Detail::SequenceTimeline(*_runner).Span(*s);
    const Detail::TweenItemRef child { sequence._index, sequence._runner == _runner ? sequence._generation : 0u, true };
    if (_runner->AddStep(_index, _generation, child, at))
        s->lastAppendAt = at;
    return *this;
}

// The mark is read but not moved, so several joins in a row share one start time.
SequenceHandle SequenceHandle::Join(TweenHandle tween) const
{
    Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    if (s)
        _runner->AddStep(_index, _generation,
            { tween._index, tween._runner == _runner ? tween._generation : 0u, false }, s->lastAppendAt);
    return *this;
}

SequenceHandle SequenceHandle::Join(SequenceHandle sequence) const
{
    Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    if (s)
        _runner->AddStep(_index, _generation,
            { sequence._index, sequence._runner == _runner ? sequence._generation : 0u, true }, s->lastAppendAt);
    return *this;
}

// An inserted step can still push the end out: a 1 s tween inserted at 3 on a shorter timeline
// makes the next Append start at 4.
SequenceHandle SequenceHandle::Insert(float atTime, TweenHandle tween) const
{
    if (IsPlaying())
        _runner->AddStep(_index, _generation,
            { tween._index, tween._runner == _runner ? tween._generation : 0u, false }, Seconds(atTime));
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, SequenceHandle sequence) const
{
    if (IsPlaying())
        _runner->AddStep(_index, _generation,
            { sequence._index, sequence._runner == _runner ? sequence._generation : 0u, true }, Seconds(atTime));
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const
{
    if (Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr) {
        const double at = Detail::SequenceTimeline(*_runner).Span(*s);
        // No step is created; the gap exists only as a lower bound on the span. From a span of 2,
        // an interval of 0.5 sets this to 2.5: a Join then starts at 2, the next Append at 2.5.
        s->intervalEnd = std::max(s->intervalEnd, at + Seconds(seconds));
        s->lastAppendAt = at;
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(Callback<void()> callback) const
{
    Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    if (!s)
        return *this;
    const double at = Detail::SequenceTimeline(*_runner).Span(*s);
    const std::uint32_t step = _runner->NewCallbackStep(std::move(callback));
    _runner->AddStep(_index, _generation, { step, _runner->TweenAt(step).generation, false }, at);
    s->lastAppendAt = at;
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, Callback<void()> callback) const
{
    // Checked before the callback step is made, so a stale handle does not take a tween slot that
    // no sequence would drive.
    if (!IsPlaying())
        return *this;
    const std::uint32_t step = _runner->NewCallbackStep(std::move(callback));
    _runner->AddStep(_index, _generation, { step, _runner->TweenAt(step).generation, false }, Seconds(atTime));
    return *this;
}

SequenceHandle SequenceHandle::SetDelay(float seconds) const
{
    Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    // Elapsed time includes the delay, so a delay still running can be changed. The untouched test
    // is needed for a new sequence with no delay, where 0 < 0 would refuse the first call.
    if (s && (!s->touched || s->elapsed < s->delay))
        s->delay = Seconds(seconds);
    return *this;
}

SequenceHandle SequenceHandle::OnComplete(Callback<void()> callback) const
{
    if (Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr)
        s->onComplete = std::move(callback);
    return *this;
}

SequenceHandle SequenceHandle::BindTo(GameObject& object) const
{
    // Only the address is kept; the sequence does not own the object.
    if (Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr)
        s->boundTo = &object;
    return *this;
}

float SequenceHandle::Duration() const
{
    const Detail::SequenceRecord* s = _runner ? _runner->PlayingSequence(_index, _generation) : nullptr;
    // Killed steps still count, because the span keeps their place.
    return s ? static_cast<float>(s->delay + Detail::SequenceTimeline(*_runner).Span(*s)) : 0.0f;
}

} // namespace Kiln
