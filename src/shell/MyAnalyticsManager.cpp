/*
 * Fans a level event out to the registered sinks, or to the built-in log sink while the list is
 * empty. The list lives in the current context and holds plain pointers, so a sink must be removed
 * before it is destroyed.
 */
#include "shell/MyAnalyticsManager.h"

#include "core/Context.h"
#include "log/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Harrowmint {

namespace {
struct AnalyticsState {
    LogAnalyticsSink fallback;
    std::vector<IAnalyticsSink*> sinks;
};

AnalyticsState& State()
{
    return Kiln::Context::Current().Get<AnalyticsState>();
}
} // namespace

void LogAnalyticsSink::LevelStart(
    std::string_view levelRealName, std::string_view levelType, std::string_view levelDiff)
{
    std::string line = "Analytics LevelStart: level ";
    line.append(levelRealName).append(", type ").append(levelType).append(", difficulty ").append(levelDiff);
    Kiln::Log::Info(line);
}

void MyAnalyticsManager::LevelStart(
    std::string_view levelRealName, std::string_view levelType, std::string_view levelDiff)
{
    AnalyticsState& state = State();
    if (state.sinks.empty()) {
        state.fallback.LevelStart(levelRealName, levelType, levelDiff);
        return;
    }
    for (IAnalyticsSink* sink : state.sinks)
        sink->LevelStart(levelRealName, levelType, levelDiff);
}

void MyAnalyticsManager::AddSink(IAnalyticsSink& sink)
{
    State().sinks.push_back(&sink);
}

void MyAnalyticsManager::RemoveSink(IAnalyticsSink& sink)
{
    auto& sinks = State().sinks;
    // Searches from the back, so a sink added twice loses its latest entry; an unknown sink
    // changes nothing. For {A, B, A}, removing A finds index 2, and next(it).base() is the forward
    // iterator to that same element.
    auto it = std::find(sinks.rbegin(), sinks.rend(), &sink);
    if (it != sinks.rend())
        sinks.erase(std::next(it).base());
}

} // namespace Harrowmint
