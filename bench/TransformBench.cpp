// Reads the game makes many times a frame: the world pose of an object four levels down (a bone of
// a patient on the stack), with nothing moved and with its root moved before each read, and a
// component lookup that finds nothing (the UI's "is there a canvas here?").
#include "BenchWorld.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

class Part : public Kiln::Component { };
class Other : public Kiln::Component { };
class Missing : public Kiln::Component { };

// root > a > b > leaf, each offset and turned.
struct Chain {
    explicit Chain(Kiln::Scene& scene)
        : root(scene.CreateObject("root"))
        , a(scene.CreateObject("a", &root))
        , b(scene.CreateObject("b", &a))
        , leaf(scene.CreateObject("leaf", &b))
    {
        for (Kiln::GameObject* o : { &root, &a, &b, &leaf }) {
            o->Transform().SetLocalPosition({ 0.0f, 0.5f, 1.0f });
            o->Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, 20.0f, 5.0f));
        }
    }
    Kiln::GameObject& root;
    Kiln::GameObject& a;
    Kiln::GameObject& b;
    Kiln::GameObject& leaf;
};

void WorldPoseOfAStillObjectFourDeep(benchmark::State& state)
{
    Bench::World world;
    Chain chain(world.scene);
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chain.leaf.Transform().Position());
        benchmark::DoNotOptimize(chain.leaf.Transform().Rotation());
    }
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(WorldPoseOfAStillObjectFourDeep);

void WorldPoseFourDeepAfterItsRootMoved(benchmark::State& state)
{
    Bench::World world;
    Chain chain(world.scene);
    float x = 0.0f;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        x += 0.01f;
        chain.root.Transform().SetLocalPosition({ x, 0.0f, 0.0f });
        benchmark::DoNotOptimize(chain.leaf.Transform().Position());
        benchmark::DoNotOptimize(chain.leaf.Transform().Rotation());
    }
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(WorldPoseFourDeepAfterItsRootMoved);

void GetComponentThatIsNotThere(benchmark::State& state)
{
    Bench::World world;
    Kiln::GameObject& object = world.scene.CreateObject("object");
    object.AddComponent<Part>();
    object.AddComponent<Other>();
    object.AddComponent<Part>();
    Bench::AllocationScope allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.GetComponent<Missing>());
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(GetComponentThatIsNotThere);

} // namespace
