// Taking from and returning to a warmed pool: the cost of showing and hiding a pooled object
// during play. Both must allocate nothing.
#include "BenchWorld.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "patients/ComponentPool.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Idle final : Kiln::Component { };

// Takes part in the update phase, so switching it on and off also goes through the engine's
// per-phase lists.
struct Ticking final : Kiln::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

using World = Bench::World;

template <class T>
void TakeAndReturn(benchmark::State& state)
{
    World world;
    const int batch = static_cast<int>(state.range(0));
    Orv::Wardhopper::ComponentPool<T> pool(
        [&world]() -> T* { return &world.scene.CreateObject("pooled").AddComponent<T>(); }, batch);
    std::vector<T*> out;
    out.reserve(static_cast<std::size_t>(batch));
    // Warm up: round trips with frames, so every list the engine keeps has reached its size.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < batch; ++i)
            out.push_back(pool.Take());
        world.engine.Frame(1.0f / 60.0f);
        for (T* c : out)
            pool.Return(c);
        out.clear();
        world.engine.Frame(1.0f / 60.0f);
    }

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        Bench::AllocationScope scope;
        for (int i = 0; i < batch; ++i)
            out.push_back(pool.Take());
        for (T* c : out)
            pool.Return(c);
        out.clear();
        allocations += scope.Count();
        benchmark::ClobberMemory();
        // Play runs frames between shows and hides, and the engine tidies its per-phase lists
        // in them; without frames those lists only grow. Not timed, not counted.
        state.PauseTiming();
        world.engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["allocs/op"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * batch);
}

} // namespace

BENCHMARK(TakeAndReturn<Idle>)->Arg(1)->Arg(32);
BENCHMARK(TakeAndReturn<Ticking>)->Arg(1)->Arg(32);
