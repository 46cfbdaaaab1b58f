// Particle effects in steady play: streams emitting, dying and being drawn every frame, and
// bursts played over and over. Nothing may be allocated once the pools are full.
#include "BenchWorld.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "particles/ParticleEffect.h"
#include "render/DrawList.h"
#include "render/RenderWorld.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using World = Bench::World;

// Counts the heap allocations of whole engine frames in which particle streams run and bursts are
// restarted. The benchmark argument sets how many streams and how many bursts are made. After a
// warm-up, an iteration restarts the bursts if they are due, advances the engine and collects the
// particles into one reused draw list, so simulation and collection are measured together.
void ParticleFrame(benchmark::State& state)
{
    World world;
    const int effects = static_cast<int>(state.range(0));
    Kiln::ParticleEffectDef stream;
    // 60 a second living 0.8 s is about 48 alive at once, so the cap of 64 does not hold the
    // stream back.
    stream.emitRate = 60.0f;
    stream.lifetime = 0.8f;
    stream.startSpeedSpread = 0.5f;
    stream.gravity = {0.0f, -2.0f, 0.0f};
    stream.maxParticles = 64;
    Kiln::ParticleEffectDef burst;
    burst.emitRate = 0.0f;
    burst.burstCount = 24;
    burst.duration = 0.0f;
    burst.looping = false;
    burst.shape = Kiln::ParticleShape::Sphere;
    burst.radius = 0.3f;
    burst.maxParticles = 48;

    std::vector<Kiln::ParticleEffect*> bursts;
    for (int i = 0; i < effects; ++i) {
        world.scene.CreateObject("Stream").AddComponent<Kiln::ParticleEffect>(stream).Play();
        bursts.push_back(&world.scene.CreateObject("Burst").AddComponent<Kiln::ParticleEffect>(burst));
    }
    Kiln::DrawList list;
    // Room for both caps, 112 particles per stream and burst, so the list itself has no need to
    // grow while allocations are counted.
    list.particles.reserve(static_cast<std::size_t>(effects) * (64 + 48));
    // One second outlasts the 0.8 s lifetime, so stream particles already die as new ones come
    // when counting starts.
    for (int i = 0; i < 60; ++i)
        world.engine.Frame(1.0f / 60.0f);

    std::uint64_t frames = 0;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        if (frames % 20 == 0)
            for (Kiln::ParticleEffect* effect : bursts)
                effect->Play();
        world.engine.Frame(1.0f / 60.0f);
        list.Clear();
        world.engine.Render().Collect(list);
        benchmark::DoNotOptimize(list.particles.data());
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()) / static_cast<double>(frames ? frames : 1));
    state.counters["particles"] = benchmark::Counter(static_cast<double>(list.particles.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(frames) * effects * 2);
}
BENCHMARK(ParticleFrame)->Arg(1)->Arg(16)->Arg(64);

} // namespace
