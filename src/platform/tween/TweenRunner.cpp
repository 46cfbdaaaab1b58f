/*
 * Advances top-level tweens and sequences from one list, while their records sit in two pools
 * addressed by index and generation. A maker takes a slot, fills it and lists it; Advance moves
 * the live entries, and finishing one marks its record Done and lowers a count. Compact then drops
 * finished and adopted entries and returns finished slots, so a callback can end or add items
 * during the walk without a record being recycled under it. The parent index decides who drives an
 * item: this list at -1, otherwise the sequence in that slot.
 */
#include "tween/TweenRunner.h"

#include "log/Log.h"
#include "scene/GameObject.h"
#include "tween/SequenceTimeline.h"
#include "tween/TweenRecord.h"

#include <type_traits>
#include <utility>

namespace Kiln {

namespace {

using Detail::ItemState;
using Detail::SequenceRecord;
using Detail::SequenceTimeline;
using Detail::TweenRecord;

double Seconds(float value)
{
    return value > 0.0f ? static_cast<double>(value) : 0.0;
} // NaN too

} // namespace

TweenRunner::TweenRunner(std::size_t tweenCapacity, std::size_t sequenceCapacity)
    : _tweens(tweenCapacity)
    , _sequences(sequenceCapacity)
{
    _playing.reserve(TweenCapacity() + SequenceCapacity());
}

// Defined here because destroying the pools needs the complete record types, which the header only
// forward-declares.
TweenRunner::~TweenRunner() = default;

// ---- pools ---------------------------------------------------------------------------------------

TweenRecord& TweenRunner::TweenAt(std::uint32_t index) const
{
    return _tweens.At(index);
}
SequenceRecord& TweenRunner::SequenceAt(std::uint32_t index) const
{
    return _sequences.At(index);
}

TweenRecord* TweenRunner::PlayingTween(std::uint32_t index, std::uint32_t generation) const
{
    return _tweens.Playing(index, generation);
}

SequenceRecord* TweenRunner::PlayingSequence(std::uint32_t index, std::uint32_t generation) const
{
    return _sequences.Playing(index, generation);
}

std::size_t TweenRunner::TweenCapacity() const
{
    return _tweens.Capacity();
}
std::size_t TweenRunner::SequenceCapacity() const
{
    return _sequences.Capacity();
}

std::uint32_t TweenRunner::TakeTween()
{
    const std::uint32_t index = _tweens.Take();
    // Room for every slot at top level, so listing a new item allocates only when a pool grew.
    _playing.reserve(TweenCapacity() + SequenceCapacity());
    return index;
}

std::uint32_t TweenRunner::TakeSequence()
{
    const std::uint32_t index = _sequences.Take();
    _playing.reserve(TweenCapacity() + SequenceCapacity());
    return index;
}

void TweenRunner::Release(const ItemRef& item)
{
    // Only finished items are released, and only between walks: nothing of theirs is running.
    if (!item.isSequence) {
        _tweens.Release(item.index, item.generation);
        return;
    }
    SequenceRecord& s = SequenceAt(item.index);
    // Without this check a stale reference would go on to release the steps of whatever sequence
    // uses the slot now.
    if (s.generation != item.generation || s.state == ItemState::Free)
        return;
    // Children go first, while the step list still names them: returning the sequence's own slot
    // clears its steps. Nested sequences recurse.
    for (std::size_t i = 0; i < s.steps.size(); ++i)
        Release(s.steps[i].child);
    _sequences.Release(item.index, item.generation);
}

void TweenRunner::Compact()
{
    // Packs the list in place and keeps its order. `write` never passes `read`, so no entry is
    // overwritten before it is looked at: playing A, finished B, playing C becomes A, C.
    std::size_t write = 0;
    for (std::size_t read = 0; read < _playing.size(); ++read) {
        const ItemRef item = _playing[read];
        ItemState state;
        std::int32_t parent;
        std::uint32_t generation;
        if (item.isSequence) {
            const SequenceRecord& s = SequenceAt(item.index);
            state = s.state, parent = s.parent, generation = s.generation;
        } else {
            const TweenRecord& t = TweenAt(item.index);
            state = t.state, parent = t.parent, generation = t.generation;
        }
        // Items in a sequence are freed with their top sequence.
        if (generation != item.generation || parent >= 0)
            continue;
        if (state != ItemState::Playing) {
            Release(item);
            continue;
        }
        _playing[write++] = item;
    }
    _playing.resize(write);
}

// ---- making --------------------------------------------------------------------------------------

TweenHandle TweenRunner::To(Callback<float()> getter, Callback<void(float)> setter, float target, float duration)
{
    // Checked before a slot is taken, so a refused tween leaves the pool and the counts as they
    // were.
    if (!getter || !setter)
        return Refuse();
    const std::uint32_t index = TakeTween();
    TweenRecord& t = TweenAt(index);
    t.access.emplace<Detail::FloatAccess>(Detail::FloatAccess { std::move(getter), std::move(setter) });
    // Taking the slot has reset its times, ease and parent but not `from` and `to`. The other
    // three channels may hold numbers from an earlier use; the float setter is handed only channel
    // 0.
    t.to[0] = target;
    return Begin(index, duration);
}

TweenHandle TweenRunner::To(
    Callback<Vector3()> getter, Callback<void(const Vector3&)> setter, const Vector3& target, float duration)
{
    if (!getter || !setter)
        return Refuse();
    const std::uint32_t index = TakeTween();
    TweenRecord& t = TweenAt(index);
    t.access.emplace<Detail::Vector3Access>(Detail::Vector3Access { std::move(getter), std::move(setter) });
    t.to[0] = target.x, t.to[1] = target.y, t.to[2] = target.z;
    return Begin(index, duration);
}

TweenHandle TweenRunner::To(
    Callback<Color()> getter, Callback<void(const Color&)> setter, const Color& target, float duration)
{
    if (!getter || !setter)
        return Refuse();
    const std::uint32_t index = TakeTween();
    TweenRecord& t = TweenAt(index);
    t.access.emplace<Detail::ColorAccess>(Detail::ColorAccess { std::move(getter), std::move(setter) });
    t.to[0] = target.r, t.to[1] = target.g, t.to[2] = target.b, t.to[3] = target.a;
    return Begin(index, duration);
}

TweenHandle TweenRunner::Refuse()
{
    Log::Error("Tweens::To: a tween needs both a getter and a setter; none was made");
    return {};
}

TweenHandle TweenRunner::Begin(std::uint32_t index, float duration)
{
    TweenRecord& t = TweenAt(index);
    t.duration = Seconds(duration);
    // A new tween is listed at top level even when it is meant for a sequence. AddStep later sets
    // its parent, Advance then passes over this entry, and Compact drops it.
    _playing.push_back({ index, t.generation, false });
    ++_playingTweens;
    return TweenHandle(this, index, t.generation);
}

std::uint32_t TweenRunner::NewCallbackStep(Callback<void()> callback)
{
    // Not listed as top-level: it goes straight into its sequence.
    const std::uint32_t index = TakeTween();
    TweenRecord& t = TweenAt(index);
    // An empty access is what IsCallbackStep tests for. The step is not added to _playingTweens
    // here, and FinishTween uses that test to avoid subtracting it.
    t.access.emplace<std::monostate>();
    t.onComplete = std::move(callback);
    return index;
}

SequenceHandle TweenRunner::CreateSequence()
{
    const std::uint32_t index = TakeSequence();
    const std::uint32_t generation = SequenceAt(index).generation;
    _playing.push_back({ index, generation, true });
    ++_playingSequences;
    return SequenceHandle(this, index, generation);
}

bool TweenRunner::AddStep(std::uint32_t sequence, std::uint32_t generation, const ItemRef& child, double at)
{
    SequenceRecord* s = PlayingSequence(sequence, generation);
    if (!s)
        return false; // a stale sequence: harmless, like every other call on it
    if (!IsLive(child)) {
        Log::Warning("Sequence: a tween or sequence that is no longer playing cannot be added");
        return false;
    }
    std::int32_t* childParent;
    if (child.isSequence) {
        SequenceRecord& c = SequenceAt(child.index);
        // A loop of parents would leave RootOf climbing forever. If A holds B, adding A to B finds
        // A as B's root and is refused here. A child that is an ancestor but not the root has a
        // parent itself, so the check further down refuses it.
        const ItemRef root = RootOf({ sequence, generation, true });
        if (root.index == child.index && root.isSequence) {
            Log::Warning("Sequence: a sequence cannot be added into itself");
            return false;
        }
        childParent = &c.parent;
    } else {
        childParent = &TweenAt(child.index).parent;
    }
    // One parent at most: two sequences would otherwise both drive the same clock, and both would
    // release the slot.
    if (*childParent >= 0) {
        Log::Warning("Sequence: the tween or sequence is already in a sequence");
        return false;
    }
    if (IsTouched(child)) {
        Log::Warning("Sequence: the tween or sequence has already begun playing on its own");
        return false;
    }
    *childParent = static_cast<std::int32_t>(sequence);
    // A negative or NaN place on the timeline becomes 0.
    s->steps.push_back({ child, at > 0.0 ? at : 0.0 });
    return true;
}

// ---- advancing -----------------------------------------------------------------------------------

void TweenRunner::Advance(float dt)
{
    // A nested walk would move items a second time in the frame, and its Compact could recycle
    // records the outer walk is still using.
    if (_advancing) {
        Log::Warning("TweenRunner::Advance called from inside a tween callback; ignored");
        return;
    }
    _advancing = true;
    const double step = Seconds(dt);
    // Items made by callbacks during this walk are appended past `count`: they wait a frame.
    const std::size_t count = _playing.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a callback that makes an item can make _playing reallocate while this
        // entry is in use.
        const ItemRef item = _playing[i];
        if (!IsLive(item))
            continue;
        if (item.isSequence) {
            const SequenceRecord& s = SequenceAt(item.index);
            // An item adopted by a sequence since it was listed is driven by that sequence;
            // stepping it here as well would ignore its place on the timeline.
            if (s.parent < 0)
                AdvanceSequenceTo(item.index, s.elapsed + step);
        } else {
            const TweenRecord& t = TweenAt(item.index);
            if (t.parent < 0)
                AdvanceTweenTo(item.index, t.elapsed + step);
        }
    }
    _advancing = false;
    // Items ended between frames, by a handle's Kill for example, are swept here too, so their
    // slots stay taken until the next Advance.
    Compact();
}

void TweenRunner::AdvanceItemTo(const ItemRef& item, double time)
{
    if (item.isSequence)
        AdvanceSequenceTo(item.index, time);
    else
        AdvanceTweenTo(item.index, time);
}

void TweenRunner::AdvanceTweenTo(std::uint32_t index, double time)
{
    // The record stays put (blocks never move) and is not recycled before the walk ends, but any
    // call out (getter, setter) may kill or complete it: its state is checked after each.
    TweenRecord& t = TweenAt(index);
    // `touched` lets the first move through even at time 0, where `elapsed` is 0 as well, so a
    // tween with no delay or duration can finish on a step of 0. After that, a time no later than
    // the clock is ignored.
    if (t.state != ItemState::Playing || (t.touched && time <= t.elapsed))
        return;
    t.touched = true;
    const double total = t.delay + t.duration;
    const bool ends = SequenceTimeline::Reached(time, total);
    // Holding the clock at the total keeps the infinite time CompleteItem passes out of the
    // record. With delay 0.5 and duration 1, any time from about 1.5 on stores 1.5.
    t.elapsed = ends ? total : time;
    // Still waiting out the delay: the clock has moved, but nothing is read or written yet.
    if (!SequenceTimeline::Reached(time, t.delay))
        return;

    if (!t.began) {
        // Set before the getter is called, so a getter that completes this same tween does not
        // call itself again through the nested advance.
        t.began = true;
        std::visit(
            [&t](auto& access) {
                using A = std::decay_t<decltype(access)>;
                if constexpr (std::is_same_v<A, Detail::FloatAccess>) {
                    t.from[0] = access.get();
                } else if constexpr (std::is_same_v<A, Detail::Vector3Access>) {
                    const Vector3 v = access.get();
                    t.from[0] = v.x, t.from[1] = v.y, t.from[2] = v.z;
                } else if constexpr (std::is_same_v<A, Detail::ColorAccess>) {
                    const Color c = access.get();
                    t.from[0] = c.r, t.from[1] = c.g, t.from[2] = c.b, t.from[3] = c.a;
                }
            },
            t.access);
        // The getter may have ended the tween. Going on would write a value after a kill, or put
        // an earlier value over the final one.
        if (t.state != ItemState::Playing)
            return;
    }

    // Progress leaves the delay out: with delay 0.5, duration 2 and time 1.0 it is (1.0 - 0.5) / 2
    // = 0.25. The ending step uses exactly 1 rather than a quotient that may fall just short, and
    // that also avoids dividing by a zero duration.
    const float progress = ends || t.duration <= 0.0 ? 1.0f : static_cast<float>((time - t.delay) / t.duration);
    const float e = Evaluate(t.ease, progress);
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = e >= 1.0f ? t.to[i] : t.from[i] + (t.to[i] - t.from[i]) * e;
    // A callback step matches none of the branches, so it writes nothing and goes straight on to
    // finishing, where its callback runs.
    std::visit(
        [&v](auto& access) {
            using A = std::decay_t<decltype(access)>;
            if constexpr (std::is_same_v<A, Detail::FloatAccess>)
                access.set(v[0]);
            else if constexpr (std::is_same_v<A, Detail::Vector3Access>)
                access.set(Vector3 { v[0], v[1], v[2] });
            else if constexpr (std::is_same_v<A, Detail::ColorAccess>)
                access.set(Color { v[0], v[1], v[2], v[3] });
        },
        t.access);
    if (ends && t.state == ItemState::Playing)
        FinishTween(index, true);
}

void TweenRunner::AdvanceSequenceTo(std::uint32_t index, double time)
{
    SequenceTimeline(*this).AdvanceTo(index, time);
}

bool TweenRunner::IsLive(const ItemRef& item) const
{
    return item.isSequence ? PlayingSequence(item.index, item.generation) != nullptr
                           : PlayingTween(item.index, item.generation) != nullptr;
}

// There is no generation check here, so the caller must already know the item is live, as AddStep
// does.
bool TweenRunner::IsTouched(const ItemRef& item) const
{
    return item.isSequence ? SequenceAt(item.index).touched : TweenAt(item.index).touched;
}

// ---- ending --------------------------------------------------------------------------------------

void TweenRunner::FinishTween(std::uint32_t index, bool runCallback)
{
    TweenRecord& t = TweenAt(index);
    if (t.state != ItemState::Playing)
        return;
    // Marked before the callback runs, so a callback that kills or completes this tween finds it
    // no longer playing and cannot finish it twice. The count is lowered first too, so the
    // callback sees this tween already gone from it.
    t.state = ItemState::Done;
    if (!t.IsCallbackStep())
        --_playingTweens;
    // A kill leaves the unused callback in the record; it is dropped when the slot is released.
    if (!runCallback)
        return;
    // Moved out first: the callback may do anything to this slot's handle, harmlessly.
    Callback<void()> callback = std::move(t.onComplete);
    if (callback)
        callback();
}

void TweenRunner::FinishSequence(std::uint32_t index, bool runCallback)
{
    // Ends the sequence's own record only. Steps that are still playing are left to the caller, as
    // KillItem and CompleteItem show.
    SequenceRecord& s = SequenceAt(index);
    if (s.state != ItemState::Playing)
        return;
    s.state = ItemState::Done;
    --_playingSequences;
    if (!runCallback)
        return;
    Callback<void()> callback = std::move(s.onComplete);
    if (callback)
        callback();
}

void TweenRunner::KillItem(const ItemRef& item)
{
    if (!IsLive(item))
        return;
    if (!item.isSequence) {
        FinishTween(item.index, false);
        return;
    }
    FinishSequence(item.index, false);
    SequenceRecord& s = SequenceAt(item.index);
    // Steps that have already finished fail the live check and are skipped; nested sequences
    // recurse. The list itself is kept, because Release needs it later to return the children's
    // slots.
    for (std::size_t i = 0; i < s.steps.size(); ++i)
        KillItem(s.steps[i].child);
}

void TweenRunner::CompleteItem(const ItemRef& item)
{
    if (!item.isSequence) {
        AdvanceTweenTo(item.index, SequenceTimeline::Never);
        return;
    }
    // Callbacks met on the way may append more steps; give those a few rounds, then end it.
    for (int round = 0; round < 8 && IsLive(item); ++round)
        AdvanceSequenceTo(item.index, SequenceTimeline::Never);
    // Reached with a live sequence only after all eight rounds. Steps still playing are killed, so
    // their own callbacks do not run, but the sequence counts as completed and its callback does.
    if (IsLive(item)) {
        Log::Warning("Sequence: still growing while being completed; its remaining steps are dropped");
        SequenceRecord& s = SequenceAt(item.index);
        for (std::size_t i = 0; i < s.steps.size(); ++i)
            KillItem(s.steps[i].child);
        FinishSequence(item.index, true);
    }
}

TweenRunner::ItemRef TweenRunner::RootOf(ItemRef item) const
{
    // Climbs the parent links until one is -1, so a tween in B, with B inside A, yields A, and a
    // top-level item yields itself. It ends because AddStep refuses loops.
    for (;;) {
        const std::int32_t parent = item.isSequence ? SequenceAt(item.index).parent : TweenAt(item.index).parent;
        if (parent < 0)
            return item;
        const std::uint32_t p = static_cast<std::uint32_t>(parent);
        // Links store only an index, so the generation is read from the slot. It is still the
        // right sequence, since a sequence's slot is returned together with those of its steps.
        item = { p, SequenceAt(p).generation, true };
    }
}

void TweenRunner::KillAll()
{
    // Going through the slots reaches items inside sequences without following any steps; free and
    // finished slots are ignored by the finish calls. No callback runs, so the pools cannot grow
    // during the loops.
    for (std::uint32_t i = 0; i < TweenCapacity(); ++i)
        FinishTween(i, false);
    for (std::uint32_t i = 0; i < SequenceCapacity(); ++i)
        FinishSequence(i, false);
}

void TweenRunner::KillBoundTo(const Scene& scene)
{
    // Only playing items are looked at: a finished one may be bound to an object already gone.
    for (std::uint32_t i = 0; i < TweenCapacity(); ++i) {
        const TweenRecord& t = TweenAt(i);
        // Killing the root rather than the bound item stops the whole sequence, so none of its
        // other steps or callbacks run later. The bound object is dereferenced here, so it must
        // still exist.
        if (t.state == ItemState::Playing && t.boundTo && &t.boundTo->OwnerScene() == &scene)
            KillItem(RootOf({ i, t.generation, false }));
    }
    // This pass finds sequences that are bound themselves, even if none of their tweens are. Those
    // already brought down through a tween above are no longer playing and are passed over.
    for (std::uint32_t i = 0; i < SequenceCapacity(); ++i) {
        const SequenceRecord& s = SequenceAt(i);
        if (s.state == ItemState::Playing && s.boundTo && &s.boundTo->OwnerScene() == &scene)
            KillItem(RootOf({ i, s.generation, true }));
    }
}

} // namespace Kiln
