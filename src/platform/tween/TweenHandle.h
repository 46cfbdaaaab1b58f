#pragma once
// TweenHandle: names one tween in its runner. A handle is a small value; copy it freely.
//
// A handle carries an id and a generation, so it never reaches a pool slot that was reused: once
// its tween has completed or been killed, every call on the handle is harmless (queries answer
// "not playing", setters do nothing). A default-constructed handle names no tween.
//
// Setters return the handle so a maker call can be chained:
//   Tweens::Move(Transform(), target, 0.6f).SetEase(Ease::InBack).OnComplete([this] { Land(); });
#include "event/Callback.h"
#include "tween/Easing.h"

#include <cstdint>

namespace Kiln {

class GameObject;
class TweenRunner;

class TweenHandle {
public:
    TweenHandle() = default;

    // True from creation until the tween completes or is killed (also while it waits out its
    // delay, or waits for its sequence to reach it).
    bool IsPlaying() const;

    // complete = false: stops where it is; no final value, no completion callback.
    // complete = true: applies the end value at once (reading the start value first if the tween
    // had not begun) and runs its completion callback before returning.
    // A tween inside a sequence that is killed is skipped by the sequence from then on.
    void Kill(bool complete = false) const;

    // The curve for the rest of the tween; Ease::OutQuad unless set.
    TweenHandle SetEase(Ease ease) const;
    // Seconds to wait before the tween begins (and reads its start value). Only honoured before
    // the tween has begun; inside a sequence the delay comes after the tween's place on the timeline.
    TweenHandle SetDelay(float seconds) const;
    // Runs once, in the tween phase of the frame the end is reached, after the end value is
    // applied. A second call replaces the first callback. Never runs for a kill without completing.
    TweenHandle OnComplete(Callback<void()> callback) const;
    // Ties the tween to a scene object: when the object's scene is unloaded the tween (and the
    // top sequence holding it) is killed without completing, so nothing writes to or calls back
    // into a gone scene. The transform makers bind to their object themselves.
    TweenHandle BindTo(GameObject& object) const;

    // Delay plus duration, in seconds; 0 for a handle that names no playing tween.
    float Duration() const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenRunner;
    friend class SequenceHandle;
    TweenHandle(TweenRunner* runner, std::uint32_t index, std::uint32_t generation)
        : _runner(runner)
        , _index(index)
        , _generation(generation)
    {
    }

    TweenRunner* _runner = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0; // 0 never names a live slot
};

} // namespace Kiln
