// The tween phase of a frame with many tweens running, and the cost of making and finishing
// tweens and sequences during play. All of it must allocate nothing once the pools are reserved.
#include "BenchWorld.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr float Forever = 1.0e6f; // long enough never to finish inside a benchmark run

struct World : Bench::World {

    std::vector<Kiln::GameObject*> MakeObjects(int count)
    {
        std::vector<Kiln::GameObject*> objects;
        for (int i = 0; i < count; ++i)
            objects.push_back(&scene.CreateObject("o" + std::to_string(i)));
        return objects;
    }
};

void Report(benchmark::State& state, std::uint64_t allocations)
{
    state.counters["allocs/op"]
        = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// 500 running tweens of world positions, scales and one scale axis: one tween phase per iteration.
void BM_TweenAdvance500(benchmark::State& state)
{
    World world;
    const std::vector<Kiln::GameObject*> objects = world.MakeObjects(500);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Kiln::Transform& t = objects[i]->Transform();
        switch (i % 3) {
        case 0:
            Kiln::Tweens::Move(t, { 10.0f, 2.0f, 5.0f }, Forever);
            break;
        case 1:
            Kiln::Tweens::Scale(t, 2.0f, Forever).SetEase(Kiln::Ease::InBounce);
            break;
        default:
            Kiln::Tweens::ScaleY(t, 1.25f, Forever).SetEase(Kiln::Ease::OutExpo);
            break;
        }
    }
    Kiln::TweenRunner& runner = world.engine.Tweens();
    runner.Advance(Frame);

    Bench::AllocationScope allocations;
    for (auto _ : state)
        runner.Advance(Frame);
    Report(state, allocations.Count());
    state.counters["playing"] = static_cast<double>(runner.PlayingCount());
}
BENCHMARK(BM_TweenAdvance500);

// 60 sequences of eight chained steps with callbacks between them, as coin flights and camera
// flights are built: one tween phase per iteration.
void BM_SequenceAdvance60(benchmark::State& state)
{
    World world;
    const std::vector<Kiln::GameObject*> objects = world.MakeObjects(60);
    Kiln::TweenRunner& runner = world.engine.Tweens();
    int calls = 0;
    for (Kiln::GameObject* o : objects) {
        Kiln::SequenceHandle seq = Kiln::Tweens::Sequence(runner);
        for (int step = 0; step < 8; ++step) {
            seq.Append(Kiln::Tweens::Move(o->Transform(), { static_cast<float>(step), 0.0f, 0.0f }, Forever / 8.0f))
                .Join(Kiln::Tweens::Scale(o->Transform(), 1.0f + 0.1f * static_cast<float>(step), Forever / 16.0f))
                .AppendCallback([&calls] { ++calls; });
        }
    }
    runner.Advance(Frame);

    Bench::AllocationScope allocations;
    for (auto _ : state)
        runner.Advance(Frame);
    Report(state, allocations.Count());
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SequenceAdvance60);

// Per iteration: make 100 tweens and 10 sequences (with callbacks and intervals), play them to the
// end and let the runner recycle their slots.
void BM_TweenMakeAndFinish(benchmark::State& state)
{
    World world;
    const std::vector<Kiln::GameObject*> objects = world.MakeObjects(100);
    Kiln::TweenRunner& runner = world.engine.Tweens();
    int calls = 0;
    auto burst = [&] {
        for (Kiln::GameObject* o : objects)
            Kiln::Tweens::Move(o->Transform(), { 1.0f, 2.0f, 3.0f }, 0.05f).OnComplete([&calls] { ++calls; });
        for (int s = 0; s < 10; ++s) {
            Kiln::Transform& t = objects[static_cast<std::size_t>(s)]->Transform();
            Kiln::Tweens::Sequence(runner)
                .Append(Kiln::Tweens::Scale(t, 1.2f, 0.02f))
                .AppendInterval(0.01f)
                .AppendCallback([&calls] { ++calls; })
                .Append(Kiln::Tweens::Scale(t, 1.0f, 0.02f))
                .OnComplete([&calls] { ++calls; });
        }
        for (int f = 0; f < 5; ++f)
            runner.Advance(Frame);
    };
    burst(); // warms the pools' free lists and the sequences' step lists

    Bench::AllocationScope allocations;
    for (auto _ : state)
        burst();
    Report(state, allocations.Count());
    state.counters["left playing"] = static_cast<double>(runner.PlayingCount());
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenMakeAndFinish);

} // namespace
