#include "random/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Alternates integer and float draws, so a repeated run must match across both kinds. A double
// holds either value exactly, which lets callers compare whole runs with ==.
std::vector<double> Draws(Kiln::Random& random, int n)
{
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(random.Range(-1000, 1000));
        out.push_back(random.Range(-5.0f, 5.0f));
    }
    return out;
}

TEST(Random, SameSeedRepeatsTheSameRun)
{
    Kiln::Random a(42);
    Kiln::Random b(42);
    const std::vector<double> first = Draws(a, 200);
    EXPECT_EQ(first, Draws(b, 200));

    a.Seed(42);
    EXPECT_EQ(Draws(a, 200), first) << "reseeding must start the run over";

    Kiln::Random other(43);
    EXPECT_NE(Draws(other, 200), first);
}

// The draws are our own (Random.h), so a seed gives these numbers on every platform and standard
// library; they were worked out apart from this code, from the header's description of the method.
// A change here changes every seeded run, report and recording: it needs a commit that says so.
TEST(Random, ASeedDrawsTheSameNumbersEverywhere)
{
    // The generator itself: the standard fixes mt19937_64's 10000th output from the default seed.
    std::mt19937_64 standard;
    standard.discard(9999);
    EXPECT_EQ(standard(), 9981545732273789042ull);

    Kiln::Random random(42);
    struct Case {
        int min;
        int max;
        int draws[4];
    };
    // {-2, INT_MAX} spans 2^31 + 1 values, where about half of all tries are rejected.
    const Case cases[] = {
        { 0, 10, { 7, 6, 7, 1 } },
        { -1000, 1000, { 806, -812, 149, -255 } },
        { INT_MIN, INT_MAX, { -971203339, -471282977, -2094300052, 101814728 } },
        { -2, INT_MAX, { 1368673237, 964039929, 100508712, 138715671 } },
        { 7, 8, { 7, 7, 7, 7 } },
    };
    for (const Case& c : cases)
        for (int expected : c.draws)
            EXPECT_EQ(random.Range(c.min, c.max), expected) << "[" << c.min << ", " << c.max << ")";
    const float floats[] = { -3.560859441757202f, -4.058276176452637f, 0.3016129434108734f, -0.5380306243896484f };
    for (float expected : floats)
        EXPECT_EQ(random.Range(-5.0f, 5.0f), expected);
}

TEST(Random, IntegerRangeNeverReachesTheTopAndCoversTheRest)
{
    struct Case {
        int min;
        int max;
    };
    const Case cases[]
        = { { 0, 1 }, { 0, 2 }, { 0, 10 }, { -5, 5 }, { -3, -1 }, { INT_MAX - 3, INT_MAX }, { INT_MIN, INT_MIN + 3 } };
    Kiln::Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The set drops repeats, so its size counts distinct values: [-5, 5) must give 5 - (-5) =
        // 10. With 2000 draws, missing one of ten by chance is practically impossible.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(c.max) - c.min));
    }
}

TEST(Random, IntegerRangeIsUniformAndHandlesTheWholeIntRange)
{
    Kiln::Random random(11);
    std::map<int, int> counts;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        ++counts[random.Range(0, 10)];
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 95,
    // so only a real bias fails.
    for (const auto& [value, count] : counts)
        EXPECT_NEAR(count, n / 10, n / 100) << "value " << value;

    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, INT_MAX - INT_MIN = 4294967295, does not fit in an int. Seeing both signs
        // shows the draws are not stuck in one half.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothEnds)
{
    Kiln::Random random(3);
    // Between two neighbouring floats every draw is one end or the other, and both must come up.
    const float low = 1.0f;
    const float high = std::nextafter(1.0f, 2.0f);
    int lows = 0;
    int highs = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(low, high);
        ASSERT_TRUE(v == low || v == high) << v;
        (v == low ? lows : highs)++;
    }
    EXPECT_GT(lows, 0);
    EXPECT_GT(highs, 0);

    struct Case {
        float min;
        float max;
    };
    const Case cases[]
        = { { 0.0f, 1.0f }, { -2.5f, 7.25f }, { -FLT_MAX, FLT_MAX }, { 0.0f, FLT_MAX }, { 1e-30f, 1e30f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        float smallest = c.max;
        float largest = c.min;
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Range(c.min, c.max);
            // From -FLT_MAX to FLT_MAX the width overflows a float to infinity, which this check
            // would expose if it reached the result.
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the range, not stuck at one end.
        const double span = static_cast<double>(c.max) - c.min;
        // For [-2.5, 7.25] the span is 9.75, so the smallest draw must be below -2.0125 and the
        // largest above 6.7625.
        EXPECT_LT(smallest, c.min + span * 0.05);
        EXPECT_GT(largest, c.max - span * 0.05);
    }
    for (int i = 0; i < 100; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, EmptyAndInvertedRanges)
{
    Kiln::Random random(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(random.Range(4, 4), 4);
        // With the ends inverted, the integer result is the first argument, not the smaller one.
        EXPECT_EQ(random.Range(4, 1), 4) << "an empty integer range gives its minimum";
        EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    }
    // An inverted float range draws between the two ends as if they were given in order.
    bool lowerHalf = false;
    bool upperHalf = false;
    for (int i = 0; i < 200; ++i) {
        const float v = random.Range(3.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 3.0f);
        lowerHalf |= v < 2.0f;
        upperHalf |= v > 2.0f;
    }
    EXPECT_TRUE(lowerHalf && upperHalf);
}

} // namespace
