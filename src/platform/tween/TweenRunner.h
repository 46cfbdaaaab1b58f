#pragma once
// TweenRunner: owns every tween and sequence and advances them once per frame, in the frame's
// tween phase (Engine::Frame calls Advance after routines, before LateUpdate).
//
// - Tweens and sequences live in pools reserved up front; making one takes a free slot and
//   allocates nothing until a pool runs dry (it then grows by a block; existing slots never move).
//   Advancing allocates nothing.
// - A new tween or sequence first moves in the next Advance: made during Update it gets that
//   frame's whole deltaTime; made by a callback inside Advance it waits for the next frame.
// - Top-level tweens and sequences advance in the order they were made. Completion callbacks run
//   inside Advance, after the end value is applied; they may make, kill or complete any tween or
//   sequence (kill is a flag the loop honours, and slots are recycled only after the walk).
// - Tweens keep running while their object is switched off; bind them to the object
//   (TweenHandle::BindTo) so that unloading its scene kills them.
//
// Make tweens through the makers in tween/Tweens.h.
#include "event/Callback.h"
#include "math/Math.h"
#include "tween/Easing.h"
#include "tween/SequenceHandle.h"
#include "tween/SlotPool.h"
#include "tween/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kiln {

class GameObject;
class Scene;

namespace Detail {
struct TweenRecord;
struct SequenceRecord;
class SequenceTimeline;
struct TweenItemRef {
    std::uint32_t index;
    std::uint32_t generation;
    bool isSequence;
};
} // namespace Detail

class TweenRunner {
public:
    static constexpr std::size_t DefaultTweenCapacity = 512;
    static constexpr std::size_t DefaultSequenceCapacity = 64;

    explicit TweenRunner(
        std::size_t tweenCapacity = DefaultTweenCapacity, std::size_t sequenceCapacity = DefaultSequenceCapacity);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Moves every playing tween and sequence on by dt seconds (negative counts as 0).
    void Advance(float dt);

    // The generic makers: a value read through `getter` when the tween begins and written through
    // `setter` every frame until it reaches `target` after `duration` seconds. Capture a pointer
    // or two in the callables and nothing allocates. Tweens::To spells the same thing. An empty
    // getter or setter makes no tween: the error is logged and the handle names nothing.
    TweenHandle To(Callback<float()> getter, Callback<void(float)> setter, float target, float duration);
    TweenHandle To(
        Callback<Vector3()> getter, Callback<void(const Vector3&)> setter, const Vector3& target, float duration);
    TweenHandle To(Callback<Color()> getter, Callback<void(const Color&)> setter, const Color& target, float duration);

    // An empty sequence; fill it before the next Advance.
    SequenceHandle CreateSequence();

    // Kills every tween and sequence without completing them.
    void KillAll();
    // Kills (without completing) every top-level tween or sequence that holds anything bound to an
    // object of `scene`. A scene calls this as it is destroyed, before its objects go.
    void KillBoundTo(const Scene& scene);

    // Tweens and sequences still playing, those inside sequences included; a sequence's callbacks
    // and intervals are not counted.
    std::size_t PlayingCount() const { return _playingTweens + _playingSequences; }
    std::size_t PlayingTweenCount() const { return _playingTweens; }
    std::size_t PlayingSequenceCount() const { return _playingSequences; }

    // Pool sizes (free and used slots); they grow only when a pool runs dry.
    std::size_t TweenCapacity() const;
    std::size_t SequenceCapacity() const;

private:
    friend class TweenHandle;
    friend class SequenceHandle;
    friend class Detail::SequenceTimeline;

    using ItemRef = Detail::TweenItemRef;

    Detail::TweenRecord& TweenAt(std::uint32_t index) const;
    Detail::SequenceRecord& SequenceAt(std::uint32_t index) const;
    // The record a handle names, or null when it is stale or no longer playing.
    Detail::TweenRecord* PlayingTween(std::uint32_t index, std::uint32_t generation) const;
    Detail::SequenceRecord* PlayingSequence(std::uint32_t index, std::uint32_t generation) const;

    std::uint32_t TakeTween();
    std::uint32_t TakeSequence();
    void Release(const ItemRef& item);
    void Compact();

    TweenHandle Begin(std::uint32_t index, float duration);
    TweenHandle Refuse();
    std::uint32_t NewCallbackStep(Callback<void()> callback);

    // Times are in the item's own clock (its delay included); an item never moves backwards.
    // A sequence's walk is Detail::SequenceTimeline's.
    void AdvanceItemTo(const ItemRef& item, double time);
    void AdvanceTweenTo(std::uint32_t index, double time);
    void AdvanceSequenceTo(std::uint32_t index, double time);
    bool IsLive(const ItemRef& item) const;
    bool IsTouched(const ItemRef& item) const;

    void FinishTween(std::uint32_t index, bool runCallback);
    void FinishSequence(std::uint32_t index, bool runCallback);
    void KillItem(const ItemRef& item);
    void CompleteItem(const ItemRef& item);
    ItemRef RootOf(ItemRef item) const;
    bool AddStep(std::uint32_t sequence, std::uint32_t generation, const ItemRef& child, double at);

    Detail::SlotPool<Detail::TweenRecord> _tweens;
    Detail::SlotPool<Detail::SequenceRecord> _sequences;
    // Top-level tweens and sequences in the order they were made. Entries whose item joined a
    // sequence or finished are dropped (and finished slots recycled) after each walk.
    std::vector<ItemRef> _playing;
    std::size_t _playingTweens = 0;
    std::size_t _playingSequences = 0;
    bool _advancing = false;
};

} // namespace Kiln
