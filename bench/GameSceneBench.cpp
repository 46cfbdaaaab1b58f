// The game as a player starts it: boot scene, game scene, level; then steady frames.
#include "BenchWorld.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayoutSource.h"

#include <string>

namespace {

void GameSceneSteadyFrame(benchmark::State& state)
{
    Bench::World world;
    world.context.Get<Orv::Wardhopper::CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
    // A returning player: the first-run tutorial is behind them, the start district is filled.
    world.settings.SetInt("IsTutorialComplete", 1);
    Orv::Wardhopper::RegisterGameScenes(world.engine.Scenes());
    world.engine.Scenes().LoadScene(0);
    // Boot, load, screens fading in: all settled well within five seconds.
    for (int i = 0; i < 300; ++i)
        world.engine.Frame(1.0f / 60.0f);

    Bench::AllocationScope allocations;
    for (auto _ : state)
        world.engine.Frame(1.0f / 60.0f);
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(GameSceneSteadyFrame);

} // namespace
