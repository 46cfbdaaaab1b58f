/*
 * Checks that the picker deals out a whole range before starting again, without a repeat where two
 * rounds meet.
 */
#include "shell/NoRepeatRandom.h"

#include "support/EngineFixture.h"

#include <set>

namespace Harrowmint {
namespace {

class NoRepeatRandomTest : public Kiln::Testing::EngineFixture { };

TEST_F(NoRepeatRandomTest, EveryNumberOncePerRoundAndNeverTwiceInARow)
{
    NoRepeatRandom picker;
    // No valid number equals -1, so the first pick cannot count as a repeat.
    int previous = -1;
    for (int round = 0; round < 20; ++round) {
        std::set<int> seen;
        for (int i = 0; i < 4; ++i) {
            const int n = picker.Next(4);
            ASSERT_GE(n, 0);
            ASSERT_LT(n, 4);
            EXPECT_NE(n, previous) << "round " << round;
            seen.insert(n);
            // Kept across rounds, so the first pick of a round is compared with the last of the
            // round before.
            previous = n;
        }
        EXPECT_EQ(seen.size(), 4u) << "round " << round;
    }
}

TEST_F(NoRepeatRandomTest, DegenerateCounts)
{
    NoRepeatRandom picker;
    EXPECT_EQ(picker.Next(0), -1);
    EXPECT_EQ(picker.Next(-3), -1);
    // With a single number a repeat cannot be avoided, so 0 comes back twice.
    EXPECT_EQ(picker.Next(1), 0);
    EXPECT_EQ(picker.Next(1), 0);
    // A shorter list starts a new round inside the new range.
    for (int i = 0; i < 10; ++i)
        EXPECT_LT(picker.Next(2), 2);
}

} // namespace
} // namespace Harrowmint
