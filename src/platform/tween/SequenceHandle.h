#pragma once
// SequenceHandle: names one sequence in its runner, with the same stale-safety as TweenHandle.
//
// A sequence places tweens, nested sequences, intervals and callbacks on one timeline of its own,
// which runs linearly (the curves belong to the tweens on it):
//   - Append(x): x starts at the current end of the timeline (after everything so far).
//   - Join(x): x starts together with the last Append, AppendInterval or AppendCallback (Insert
//     does not move that mark); at 0 if nothing was appended yet.
//   - Insert(t, x): x starts t seconds after the sequence's start, whatever else is there.
//   - AppendInterval(s): s seconds of nothing at the end.
//   - AppendCallback / InsertCallback: a call at that point of the timeline.
// A step's start value is read when the sequence reaches it. Within one frame the timeline is
// walked in time order: a step that ends mid-frame is finished (end value, its callback) before
// a later step begins with the rest of the frame's time. Its end is the latest end of any step.
//
// A tween or sequence added to a sequence is driven by it only. Build a sequence in the frame it
// is made (it first moves in that frame's tween phase). Adding a stale handle, one that has begun
// playing on its own, one already in a sequence, or a sequence into itself is refused with a
// warning in the log.
#include "event/Callback.h"
#include "tween/TweenHandle.h"

#include <cstdint>

namespace Kiln {

class GameObject;
class TweenRunner;

class SequenceHandle {
public:
    SequenceHandle() = default;

    // True from creation until the sequence completes or is killed.
    bool IsPlaying() const;

    // complete = false: stops where it is, with every step in it; no final values, no callbacks.
    // complete = true: runs the rest of the timeline at once, in time order (every remaining
    // tween jumps to its end, every remaining callback runs), then its own completion callback.
    void Kill(bool complete = false) const;

    SequenceHandle Append(TweenHandle tween) const;
    SequenceHandle Append(SequenceHandle sequence) const;
    SequenceHandle Join(TweenHandle tween) const;
    SequenceHandle Join(SequenceHandle sequence) const;
    SequenceHandle Insert(float atTime, TweenHandle tween) const;
    SequenceHandle Insert(float atTime, SequenceHandle sequence) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle AppendCallback(Callback<void()> callback) const;
    SequenceHandle InsertCallback(float atTime, Callback<void()> callback) const;

    // Seconds before the timeline starts; only honoured before the sequence has begun.
    SequenceHandle SetDelay(float seconds) const;
    // Runs once, in the tween phase of the frame the end is reached, after every step's final
    // value and callback. A second call replaces the first. Never runs for a kill without completing.
    SequenceHandle OnComplete(Callback<void()> callback) const;
    // As TweenHandle::BindTo, for sequences whose steps are only callbacks and intervals.
    SequenceHandle BindTo(GameObject& object) const;

    // Delay plus the end of the timeline as it stands, in seconds; 0 for a stale handle.
    float Duration() const;

    friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;

private:
    friend class TweenRunner;
    SequenceHandle(TweenRunner* runner, std::uint32_t index, std::uint32_t generation)
        : _runner(runner)
        , _index(index)
        , _generation(generation)
    {
    }

    TweenRunner* _runner = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

} // namespace Kiln
