#include "random/Random.h"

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
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
}

} // namespace Kiln
