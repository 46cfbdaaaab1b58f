/*
 * Checks the easing curves by calling Evaluate directly, with no runner or engine. Exact end
 * points and clamping come first, then sampled values against hand-worked closed forms, then the
 * shape of the curves: the dip of in-back, the hops of in-bounce and the steady rise of the
 * others. Loops over several curves or points set a SCOPED_TRACE, so a failure names the sample it
 * came from.
 */
#include "tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Kiln::Ease;
using Kiln::Evaluate;

namespace {

struct Point {
    Ease ease;
    float t;
    float expected;
};

// The expected values below are rounded to about seven decimals, so an exact comparison would fail
// on the rounding alone.
constexpr float Tolerance = 1e-5f;

} // namespace

TEST(Easing, EveryCurveStartsAtZeroAndLandsExactlyOnOne)
{
    for (Ease ease : { Ease::Linear, Ease::OutQuad, Ease::OutQuint, Ease::OutExpo, Ease::OutCirc, Ease::InCirc,
             Ease::InBack, Ease::InBounce }) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        // Exact on purpose: the plain out-expo form 1 - 2^(-10t) gives only 0.99902 at t = 1, and
        // a tween has to land on its target.
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Progress outside [0, 1] is clamped, not extrapolated.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so it can slip through a clamp; here it has to count
        // as no progress.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Easing, ClosedFormsAtMidAndQuarter)
{
    // In-bounce is one minus the out-bounce at 1 - t. At 0.25 that is 1 - (7.5625 * (0.75 - 2.25 /
    // 2.75)^2 + 0.9375), or 0.0273438.
    const Point points[] = {
        { Ease::Linear, 0.5f, 0.5f },
        { Ease::Linear, 0.25f, 0.25f },
        { Ease::OutQuad, 0.5f, 0.75f },
        { Ease::OutQuad, 0.25f, 0.4375f },
        { Ease::OutQuint, 0.5f, 0.96875f },
        { Ease::OutQuint, 0.25f, 1.0f - 0.2373046875f }, // 1 - 0.75^5
        { Ease::OutExpo, 0.5f, 0.96875f }, // 1 - 2^-5
        { Ease::OutExpo, 0.1f, 0.5f }, // 1 - 2^-1
        { Ease::OutCirc, 0.5f, 0.8660254f }, // sqrt(3/4)
        { Ease::OutCirc, 0.25f, 0.6614378f }, // sqrt(1 - 0.75^2)
        { Ease::InCirc, 0.5f, 0.1339746f }, // 1 - sqrt(3/4)
        { Ease::InCirc, 0.25f, 0.0317541f }, // 1 - sqrt(1 - 0.0625)
        { Ease::InBack, 0.5f, -0.0876975f }, // 0.125 * 2.70158 - 0.25 * 1.70158
        { Ease::InBack, 0.25f, -0.0641365f },
        { Ease::InBounce, 0.5f, 0.234375f },
        { Ease::InBounce, 0.25f, 0.0273438f },
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " at " << p.t);
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, Tolerance);
    }
}

TEST(Easing, InBackWindsBelowZeroBeforeItGoes)
{
    // Lowest point of t^2 ((s + 1) t - s) with s = 1.70158 is at t = 2s / (3 (s + 1)).
    const float lowest = 2.0f * 1.70158f / (3.0f * 2.70158f);
    // The lowest point is near t = 0.42 and the zero crossing near 0.63, so 0.1 and 0.55 lie on
    // either side of the dip and 0.7 is past it.
    EXPECT_NEAR(Evaluate(Ease::InBack, lowest), -0.100004f, 1e-5f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.1f), 0.0f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.55f), 0.0f);
    // It crosses zero again at t = s / (s + 1) and climbs to 1 from there.
    EXPECT_NEAR(Evaluate(Ease::InBack, 1.70158f / 2.70158f), 0.0f, 1e-6f);
    EXPECT_GT(Evaluate(Ease::InBack, 0.7f), 0.0f);
}

TEST(Easing, InBounceHopsGrowTowardTheEnd)
{
    // Mirror of the out-bounce: it touches the floor three times and each hop is four times higher
    // than the one before, before the last climb to 1.
    for (float touch : { 1.0f - 2.5f / 2.75f, 1.0f - 2.0f / 2.75f, 1.0f - 1.0f / 2.75f }) {
        SCOPED_TRACE(touch);
        EXPECT_NEAR(Evaluate(Ease::InBounce, touch), 0.0f, 1e-5f);
    }
    // Hop tops lie midway between touches: 1/64, 1/16 and 1/4.
    EXPECT_NEAR(Evaluate(Ease::InBounce, 1.0f - 2.625f / 2.75f), 0.015625f, Tolerance);
    EXPECT_NEAR(Evaluate(Ease::InBounce, 1.0f - 2.25f / 2.75f), 0.0625f, Tolerance);
    EXPECT_NEAR(Evaluate(Ease::InBounce, 1.0f - 1.5f / 2.75f), 0.25f, Tolerance);
    // Never leaves [0, 1].
    for (int i = 0; i <= 100; ++i) {
        const float v = Evaluate(Ease::InBounce, static_cast<float>(i) / 100.0f);
        // The slack allows for rounding where the curve touches the floor.
        EXPECT_GE(v, -1e-6f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(Easing, OutCurvesRiseMonotonically)
{
    // In-back and in-bounce are left out because both fall on their way to 1.
    for (Ease ease : { Ease::Linear, Ease::OutQuad, Ease::OutQuint, Ease::OutExpo, Ease::OutCirc, Ease::InCirc }) {
        SCOPED_TRACE(static_cast<int>(ease));
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = Evaluate(ease, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, last);
            last = v;
        }
    }
}
