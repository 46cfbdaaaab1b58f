#pragma once
// The runner's pool slots. Private to tween/: handles and the runner share them; nothing outside
// this folder includes this header.
#include "event/Callback.h"
#include "math/Math.h"
#include "tween/Easing.h"
#include "tween/SlotPool.h"
#include "tween/TweenRunner.h"

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace Kiln {
namespace Detail {

struct FloatAccess {
    Callback<float()> get;
    Callback<void(float)> set;
};
struct Vector3Access {
    Callback<Vector3()> get;
    Callback<void(const Vector3&)> set;
};
struct ColorAccess {
    Callback<Color()> get;
    Callback<void(const Color&)> set;
};

// One tween, or a callback step of a sequence (no value: an instant whose completion is the call).
// Times are seconds in double so long timelines add up without drift.
struct TweenRecord {
    std::uint32_t generation = 1;
    ItemState state = ItemState::Free;
    bool touched = false; // its clock has been moved at least once
    bool began = false; // the start value has been read
    Ease ease = Ease::OutQuad;
    double delay = 0.0;
    double duration = 0.0;
    double elapsed = 0.0; // own clock, delay included
    float from[4] = {};
    float to[4] = {};
    // Monostate marks a callback step.
    std::variant<std::monostate, FloatAccess, Vector3Access, ColorAccess> access;
    Callback<void()> onComplete;
    std::int32_t parent = -1; // sequence slot, or -1 at top level
    GameObject* boundTo = nullptr;

    bool IsCallbackStep() const { return std::holds_alternative<std::monostate>(access); }

    void Reuse()
    {
        touched = false;
        began = false;
        ease = Ease::OutQuad;
        delay = 0.0;
        duration = 0.0;
        elapsed = 0.0;
        parent = -1;
        boundTo = nullptr;
    }
    void Clear()
    {
        access.emplace<std::monostate>();
        onComplete.Reset();
    }
};

struct SequenceStep {
    TweenItemRef child;
    double at; // start on the owner's timeline (after the owner's delay)
};

struct SequenceRecord {
    // Steps a sequence holds before its vector has to grow.
    static constexpr std::size_t StepsReserved = 32;

    SequenceRecord() { steps.reserve(StepsReserved); }

    std::uint32_t generation = 1;
    ItemState state = ItemState::Free;
    bool touched = false;
    double delay = 0.0;
    double elapsed = 0.0; // own clock, delay included
    double local = 0.0; // how far the timeline has been walked
    double intervalEnd = 0.0; // the end that appended intervals reach
    double lastAppendAt = 0.0; // where Join places a step
    std::vector<SequenceStep> steps;
    Callback<void()> onComplete;
    std::int32_t parent = -1;
    GameObject* boundTo = nullptr;

    void Reuse()
    {
        touched = false;
        delay = 0.0;
        elapsed = 0.0;
        local = 0.0;
        intervalEnd = 0.0;
        lastAppendAt = 0.0;
        steps.clear();
        parent = -1;
        boundTo = nullptr;
    }
    // The steps' own slots are released by the runner first.
    void Clear()
    {
        steps.clear();
        onComplete.Reset();
    }
};

} // namespace Detail
} // namespace Kiln
