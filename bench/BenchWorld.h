#pragma once
// What every benchmark stands on: a fresh context (in-memory settings, no haptics, a quiet log),
// a headless engine and one empty scene; and the allocation report each benchmark gives.
#include "AllocationCounter.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <benchmark/benchmark.h>

namespace Bench {

struct World {
    Kiln::MemorySettingsStore settings;
    Kiln::NullHaptics haptics;
    Kiln::RecordingLogSink log;
    Kiln::Context context{settings, haptics, log};
    Kiln::ScopedContext installed{context};
    Kiln::Engine engine;
    Kiln::Scene& scene = engine.Scenes().CreateScene("bench");

    // The game's portrait phone screen, as the game runs.
    World() { engine.Render().SetScreenSize(540, 960); }
};

// Heap allocations per iteration since `scope` began, as the "allocs/op" counter.
inline void ReportAllocations(benchmark::State& state, const AllocationScope& scope)
{
    state.counters["allocs/op"] = benchmark::Counter(double(scope.Count()), benchmark::Counter::kAvgIterations);
}

} // namespace Bench
