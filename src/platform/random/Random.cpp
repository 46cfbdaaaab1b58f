#include "random/Random.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Draw over the 64-bit span so ranges near the int limits do not overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(dist(_engine)));
}

float Random::Range(float min, float max)
{
    if (max < min)
        std::swap(min, max);
    // 24 bits of the draw give every float step in [0, 1] including both ends.
    const std::uint64_t bits = _engine() >> 40;
    const double t = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1u);
    // In double, so a span wider than the largest float (-FLT_MAX to FLT_MAX) does not become
    // infinity; the clamp keeps rounding from stepping outside the ends.
    const double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    return std::clamp(static_cast<float>(value), min, max);
}

} // namespace Kiln
