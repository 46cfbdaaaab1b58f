#pragma once
// MyAnalyticsManager: hands level events to every analytics sink. Nothing comes back; what a sink
// records stays inside it. Until a sink is added the default sink writes one log line per event.
#include <string_view>

namespace Harrowmint {

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void LevelStart(std::string_view levelRealName, std::string_view levelType, std::string_view levelDiff) = 0;
};

// One info line per event: "Analytics LevelStart: level 0, type default, difficulty easy".
class LogAnalyticsSink final : public IAnalyticsSink {
public:
    void LevelStart(std::string_view levelRealName, std::string_view levelType, std::string_view levelDiff) override;
};

class MyAnalyticsManager {
public:
    static void LevelStart(std::string_view levelRealName, std::string_view levelType, std::string_view levelDiff);

    // Sinks for this process, called in the order added (borrowed; each must outlive its use).
    // Adding the first one replaces the default log sink; removing the last brings it back.
    static void AddSink(IAnalyticsSink& sink);
    static void RemoveSink(IAnalyticsSink& sink);
};

} // namespace Harrowmint
