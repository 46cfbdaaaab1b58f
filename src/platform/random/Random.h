#pragma once
// Seedable uniform random numbers. One generator per context, so a seed makes a run repeatable.
//
// The same seed gives the same draws on every platform and standard library, so a seed, a report
// and a recording mean the same in the desktop, browser and ARM builds. The generator is
// std::mt19937_64, whose algorithm and output the C++ standard fixes bit for bit; the standard's
// distributions are not fixed (each library has its own algorithm), so none is used here:
//
// - Range(int, int): a span of s = max - min values (1 <= s < 2^32) is drawn by Lemire's
//   multiply-shift with rejection ("Fast Random Integer Generation in an Interval", 2019).
//   Each try takes the top 32 bits x of one 64-bit output; m = x * s (64-bit); the draw is
//   min + (m >> 32) unless the low 32 bits of m are below 2^32 mod s, in which case it tries
//   again with the next output. The rejected values are exactly the surplus that would make some
//   results more likely, so the draw is unbiased; fewer than half the tries are rejected even at
//   the worst span (just above 2^31), and for small spans almost none.
// - Range(float, float): the top 24 bits b of one 64-bit output give t = b / (2^24 - 1), a
//   double in [0, 1] that holds both ends; the draw is min + (max - min) * t, worked in double
//   (so -FLT_MAX..FLT_MAX does not overflow), rounded to float and clamped to [min, max].
// Every draw of either kind advances the generator by whole outputs (one per try), nothing else.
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
