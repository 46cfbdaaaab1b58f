// The real game scene, played as a player plays it, beside a bare Bullet world of the same world
// (bench/BareBulletMirror.h) in the same run: what a whole frame and the engine's physics step
// cost against Bullet stepping the same bodies, colliders and triggers on its own.
//
// Every iteration is one game frame (1/60 s, as on a phone: a physics step in five frames of six),
// then one bare step for each physics step the frame ran, each part timed on its own so machine
// noise hits them alike. Counters:
//   frame_us        whole game frame, per frame
//   step_us         the engine's physics step with its event dispatch, per step
//   bare_us         the bare step (bodies copied in, one stepSimulation), per step
//   step/bare, frame/bare   the ratios of those
//   allocs/op       heap allocations of the game frame, per frame (Bullet's included)
//   bare_allocs/op  the bare world's, per frame: Bullet's own, beside ours
//   off_frames      frames whose engine world no longer held what the mirror copied (should be 0)
#include "BareBulletMirror.h"
#include "GamePlayer.h"

#include "physics/PhysicsWorld.h"
#include "time/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

// Frames both worlds run together before measuring: the bare world's pair cache and manifold
// pool grow to what this world needs.
constexpr int WarmFrames = 600;

template <class Drive> void FramesBesideBare(benchmark::State& state, Bench::GamePlayer& player, Drive&& drive)
{
    Kiln::Engine& engine = player.Engine();
    const Kiln::PhysicsWorld& physics = engine.Physics();
    Bench::BareBulletMirror bare(engine.Scenes());
    Bench::PhysicsStepClock& clock = player.clock;
    clock.Arm(engine);

    auto frame = [&] {
        const std::uint64_t stepsBefore = clock.Steps();
        drive();
        player.Frames(1);
        for (std::uint64_t s = stepsBefore; s < clock.Steps(); ++s)
            bare.Step(Kiln::Time::FixedStep);
    };
    for (int i = 0; i < WarmFrames; ++i)
        frame();

    clock.Reset();
    Clock::duration frameTime {}, bareTime {};
    std::uint64_t engineAllocs = 0, bareAllocs = 0, bareSteps = 0, offFrames = 0;
    for (auto _ : state) {
        const std::uint64_t stepsBefore = clock.Steps();
        const std::uint64_t a0 = Bench::AllocationCount();
        const auto t0 = Clock::now();
        drive();
        player.Frames(1);
        const auto t1 = Clock::now();
        const std::uint64_t a1 = Bench::AllocationCount();
        for (std::uint64_t s = stepsBefore; s < clock.Steps(); ++s) {
            bare.Step(Kiln::Time::FixedStep);
            ++bareSteps;
        }
        const auto t2 = Clock::now();
        const std::uint64_t a2 = Bench::AllocationCount();
        frameTime += t1 - t0;
        bareTime += t2 - t1;
        engineAllocs += a1 - a0;
        bareAllocs += a2 - a1;
        offFrames += bare.Matches(physics) ? 0 : 1;
    }

    using Counter = benchmark::Counter;
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    const double steps = static_cast<double>(clock.Steps());
    const double frames = static_cast<double>(state.iterations());
    const double stepUs = steps > 0.0 ? us(clock.Total()) / steps : 0.0;
    const double bareUs = bareSteps > 0 ? us(bareTime) / static_cast<double>(bareSteps) : 0.0;
    const double frameUs = frames > 0.0 ? us(frameTime) / frames : 0.0;
    state.counters["frame_us"] = frameUs;
    state.counters["step_us"] = stepUs;
    state.counters["bare_us"] = bareUs;
    state.counters["step/bare"] = bareUs > 0.0 ? stepUs / bareUs : 0.0;
    state.counters["frame/bare"] = bareUs > 0.0 ? frameUs / bareUs : 0.0;
    state.counters["steps/frame"] = Counter(steps, Counter::kAvgIterations);
    state.counters["allocs/op"] = Counter(static_cast<double>(engineAllocs), Counter::kAvgIterations);
    state.counters["bare_allocs/op"] = Counter(static_cast<double>(bareAllocs), Counter::kAvgIterations);
    state.counters["off_frames"] = static_cast<double>(offFrames);
    state.counters["bodies"] = static_cast<double>(bare.BodyCount());
    state.counters["colliders"] = static_cast<double>(bare.StaticCount() + bare.BodyColliderCount());
}

// The level started and nobody touching the screen: the city stands, the patients lie.
void GameSceneStandingBesideBareBullet(benchmark::State& state)
{
    Bench::GamePlayer player;
    player.TapToPlay();
    player.Frames(300);
    FramesBesideBare(state, player, [] {});
}
BENCHMARK(GameSceneStandingBesideBareBullet);

} // namespace
