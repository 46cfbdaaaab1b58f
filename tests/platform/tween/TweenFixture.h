#pragma once
// What the tween, sequence and runner tests share: a plain float to tween, a probe of the frame's
// phases, and the engine fixture with its runner at hand.
#include "tween/Tweens.h"

#include "scene/Component.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace TweenTest {

using Kiln::Ease;
using Kiln::Vector3;
namespace Tweens = Kiln::Tweens;

constexpr float Near = 1e-4f;

inline void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.z, expected.z, Near);
}

// A float that tweens read and write, so timelines can be checked without scene objects.
struct Value {
    float v = 0.0f;
    int reads = 0; // how many tweens began on it
};

inline Kiln::TweenHandle TweenValue(
    Kiln::TweenRunner& runner, Value& value, float target, float duration, Ease ease = Ease::Linear)
{
    Value* p = &value;
    return Tweens::To(
        runner,
        [p] {
            ++p->reads;
            return p->v;
        },
        [p](float v) { p->v = v; }, target, duration)
        .SetEase(ease);
}

// Sees, once per frame, whether a flag was already set before Update and before LateUpdate.
struct PhaseProbe : Kiln::Component {
    const bool* flag = nullptr;
    bool inUpdate = false;
    bool inLateUpdate = false;
    void Update() override { inUpdate = *flag; }
    void LateUpdate() override { inLateUpdate = *flag; }
};

class TweenFixture : public Kiln::Testing::EngineFixture {
protected:
    Kiln::TweenRunner& Runner() { return engine.Tweens(); }
};

} // namespace TweenTest
