#include "tween/Easing.h"

#include <cmath>

namespace Kiln {

namespace {

constexpr float BackOvershoot = 1.70158f;

float OutBounce(float t)
{
    // Four parabolic hops, each lower than the last; 7.5625 = 2.75^2 makes the first hop land at 1.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t)
{
    // Both ends are pinned so every tween starts and lands exactly, whatever the closed form's
    // rounding; NaN fails both comparisons and lands on 0 like any other bad input.
    if (t >= 1.0f)
        return 1.0f;
    if (!(t > 0.0f))
        return 0.0f;
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return 1.0f - u * u;
    case Ease::OutQuint:
        return 1.0f - u * u * u * u * u;
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - u * u);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::InBack:
        return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::InBounce:
        return 1.0f - OutBounce(u);
    }
    return t;
}

} // namespace Kiln
