#include "random/Random.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The span of an int range is at most 2^32 - 1, so it fits 32 bits (see the header).
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    auto x = static_cast<std::uint32_t>(_engine() >> 32);
    std::uint64_t m = static_cast<std::uint64_t>(x) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // 2^32 mod span, computed in 32 bits as (2^32 - span) mod span.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            x = static_cast<std::uint32_t>(_engine() >> 32);
            m = static_cast<std::uint64_t>(x) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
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
