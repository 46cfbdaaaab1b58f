// The core's hot paths: a steady frame over many components, and raising an event.
#include "BenchWorld.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "event/Event.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "time/Time.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Idle: overrides no per-frame hook, so the frame must not visit it at all.
class Idle : public Kiln::Component {};

// Does a little work each update, like a typical game component.
class Ticker : public Kiln::Component {
public:
    float t = 0.0f;
    void Update() override { t += Engine().Time().DeltaTime(); }
};

void FrameWithIdleComponents(benchmark::State& state)
{
    Bench::World world;
    Kiln::Engine& engine = world.engine;
    Kiln::Scene& scene = world.scene;
    const int idle = static_cast<int>(state.range(0));
    for (int i = 0; i < idle; ++i)
        scene.CreateObject("idle").AddComponent<Idle>();
    for (int i = 0; i < 20; ++i)
        scene.CreateObject("ticker").AddComponent<Ticker>();
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0f / 60.0f);

    Bench::AllocationScope allocations;
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(FrameWithIdleComponents)->Arg(1000);

struct Listener {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

void RaiseWithEightSubscribers(benchmark::State& state)
{
    Kiln::Event<int> e;
    Listener listeners[8];
    for (Listener& l : listeners)
        e.Subscribe(&l, &Listener::OnValue);

    Bench::AllocationScope allocations;
    int v = 0;
    for (auto _ : state)
        e.Raise(++v);
    benchmark::DoNotOptimize(listeners[7].sum);
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(RaiseWithEightSubscribers);

// What a pooled component does on every take and return: subscribe when switched on, unsubscribe
// when switched off, next to the event's other listeners. The argument is how many stay subscribed.
void SubscribeAndUnsubscribeBesideOthers(benchmark::State& state)
{
    Kiln::Event<int> e;
    std::vector<Listener> steady(static_cast<std::size_t>(state.range(0)));
    for (Listener& l : steady)
        e.Subscribe(&l, &Listener::OnValue);
    Listener pooled;
    // Warm up: the list reaches its largest size once.
    e.Subscribe(&pooled, &Listener::OnValue);
    e.Unsubscribe(&pooled, &Listener::OnValue);

    Bench::AllocationScope allocations;
    for (auto _ : state) {
        e.Subscribe(&pooled, &Listener::OnValue);
        e.Raise(1);
        e.Unsubscribe(&pooled, &Listener::OnValue);
    }
    benchmark::DoNotOptimize(pooled.sum);
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(SubscribeAndUnsubscribeBesideOthers)->Arg(0)->Arg(3)->Arg(4)->Arg(8);

} // namespace
