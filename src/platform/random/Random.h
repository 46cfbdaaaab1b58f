#pragma once
// Seedable uniform random numbers. One generator per context, so a seed makes a run repeatable.
#include <cstdint>
#include <random>

namespace Kiln {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) : _engine(seed) {}
    void Seed(std::uint64_t seed) { _engine.seed(seed); }

    // Uniform in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 _engine;
};

} // namespace Kiln
