/*
 * Checks where analytics events go: to a log line by default, or to the added sinks instead while
 * there are some.
 */
#include "shell/MyAnalyticsManager.h"

#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace Harrowmint {
namespace {

class MyAnalyticsManagerTest : public Kiln::Testing::EngineFixture { };

class RecordingSink final : public IAnalyticsSink {
public:
    void LevelStart(std::string_view name, std::string_view type, std::string_view diff) override
    {
        // Copies the three views into one string, so an event can be compared as a whole and
        // outlives the call.
        events.push_back(std::string(name) + "|" + std::string(type) + "|" + std::string(diff));
    }
    std::vector<std::string> events;
};

TEST_F(MyAnalyticsManagerTest, DefaultSinkWritesOneLinePerEvent)
{
    MyAnalyticsManager::LevelStart("0", "default", "easy");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Analytics LevelStart: level 0, type default, difficulty easy");
}

TEST_F(MyAnalyticsManagerTest, AddedSinksReplaceTheLogAndGetEveryEvent)
{
    RecordingSink a;
    RecordingSink b;
    MyAnalyticsManager::AddSink(a);
    MyAnalyticsManager::AddSink(b);
    MyAnalyticsManager::LevelStart("3", "default", "easy");
    EXPECT_EQ(a.events, std::vector<std::string> { "3|default|easy" });
    EXPECT_EQ(b.events, std::vector<std::string> { "3|default|easy" });
    // Nothing is logged while sinks are added: they take the place of the default output and do
    // not run beside it.
    EXPECT_TRUE(log.Lines().empty());

    MyAnalyticsManager::RemoveSink(a);
    MyAnalyticsManager::RemoveSink(b);
    // With both sinks removed the log output is back, and the old sink keeps its single event.
    MyAnalyticsManager::LevelStart("4", "default", "easy");
    EXPECT_EQ(a.events.size(), 1u);
    EXPECT_TRUE(log.Contains("level 4"));
}

} // namespace
} // namespace Harrowmint
