/*
 * Checks the saved progress values: what they read as on a first run, which keys they are written
 * under, and how the completed flag is interpreted.
 */
#include "shell/Statistics.h"

#include "support/EngineFixture.h"

namespace Harrowmint {
namespace {

class StatisticsTest : public Kiln::Testing::EngineFixture { };

TEST_F(StatisticsTest, AbsentKeysReadAsFirstRun)
{
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    // The player level counts from 1 while the level index counts from 0.
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
}

TEST_F(StatisticsTest, WritesLandUnderTheirKeys)
{
    Statistics::SetCurrentLevelIndex(4);
    Statistics::SetPlayerLevel(9);
    Statistics::SetAllLevelsCompleted(true);
    EXPECT_EQ(settings.GetInt("CurrentLevelNumber", -1), 4);
    EXPECT_EQ(settings.GetInt("Level", -1), 9);
    EXPECT_EQ(settings.GetInt("AllLevelsCompleted", -1), 1);
    Statistics::SetAllLevelsCompleted(false);
    EXPECT_EQ(settings.GetInt("AllLevelsCompleted", -1), 0);
}

TEST_F(StatisticsTest, AllLevelsCompletedOnlyForExactlyOne)
{
    // Being nonzero is not enough: 2 and -1 read as not completed, and only 1 reads as completed.
    for (int stored : { 0, 2, -1, 1 }) {
        settings.SetInt("AllLevelsCompleted", stored);
        EXPECT_EQ(Statistics::AllLevelsCompleted(), stored == 1) << stored;
    }
}

} // namespace
} // namespace Harrowmint
