// The game played by its autopilot, headless, beside a bare Bullet world of the same world
// (bench/BareBulletMirror.h) in the same run: the whole city frame of real play, with pick-ups,
// spawns, drives and deliveries, against Bullet stepping the same bodies, colliders and triggers.
//
// The mirror copies the world as it stands; whenever play has switched colliders or bodies on or
// off since, it is made anew between frames (untimed, then stepped twice untimed so that its
// pair cache is full again). Each physics step of the game is followed by one bare step, timed
// on its own. Counters:
//   step_us, bare_us, step/bare   the engine's physics step (with its event dispatch) and the
//                   bare step, per step, and their ratio
//   frame_us        whole game frame, per frame
//   game_x_realtime how many times faster than real time the headless game runs (whole frames)
//   bare_x_realtime how many times faster than real time bare Bullet steps the same world
//   game/bare       the first over the second
//   allocs/op       heap allocations of the game frames (Bullet's included) per iteration: 0
//   remirrors       times the mirror was made anew; deliveries  patients the hospital took in
// One iteration is a frame ("Autoplay") or a minute of play, 3600 frames ("MinuteOfAutoplay").
// With WH_ALLOC_TRACE=FILE the call stacks of the game frames' allocations go to FILE (see
// AllocationCounter.h).
#include "BareBulletMirror.h"
#include "GamePlayer.h"
#include "autopilot/AutopilotDriver.h"

#include "districts/PurchasableDistrict.h"
#include "economy/Hospital.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneManager.h"
#include "time/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Frames of play before measuring: the tutorial is behind (a returning player), the first
// districts are open and patients lie about.
constexpr int WarmFrames = 3600;

// A returning player's store holds every key of progress. The in-memory store makes a node for
// the first write of a key, once in a store's life (the first level-up ever, the first purchase
// of each district); the stored settings the game ships with keep nothing of ours per key. Keys
// still absent are written with the value their absence reads as, which changes nothing in play.
void HoldEveryProgressKey(Bench::GamePlayer& player)
{
    Kiln::MemorySettingsStore& settings = player.world.settings;
    const auto hold = [&](const std::string& key) {
        if (!settings.HasKey(key))
            settings.SetInt(key, 0);
    };
    for (const char* key : { "DataValue MoneyDataKey", "HospitalLevel", "CurrentPatientsAmount", "CharacterSpeedLevel",
             "CharacterCapacityLevel", "AmbulanceSpeedLevel", "AmbulanceCapacityLevel" })
        hold(key);
    for (const auto* district : player.Engine().Scenes().FindObjectsOfType<Orv::Wardhopper::PurchasableDistrict>(true))
        hold(district->DistrictPurchasedPrefsKey());
}

void AutoplayBesideBare(benchmark::State& state, int framesPerIteration)
{
    Bench::GamePlayer player;
    Kiln::Engine& engine = player.Engine();
    Orv::Wardhopper::App::AutopilotTuning tuning;
    tuning.reportEvery = 0.0f; // its progress lines allocate their text
    Orv::Wardhopper::App::StartAutopilot(engine, tuning);
    player.Frames(WarmFrames);
    HoldEveryProgressKey(player);
    auto* hospital = engine.Scenes().FindObjectOfType<Orv::Wardhopper::Hospital>();
    if (!hospital) {
        state.SkipWithError("the game scene has no hospital");
        return;
    }
    int delivered = 0;
    hospital->OnReceivePatient.Subscribe([&delivered] { ++delivered; });

    const Kiln::PhysicsWorld& physics = engine.Physics();
    Bench::PhysicsStepClock& clock = player.clock;
    clock.Arm(engine);
    player.Frames(2);
    auto bare = std::make_unique<Bench::BareBulletMirror>(engine.Scenes());
    std::uint64_t remirrors = 0;
    const auto follow = [&] {
        if (bare->Matches(physics))
            return;
        bare = std::make_unique<Bench::BareBulletMirror>(engine.Scenes());
        bare->Step(Kiln::Time::FixedStep);
        bare->Step(Kiln::Time::FixedStep);
        ++remirrors;
    };

    clock.Reset();
    Clock::duration frameTime {}, bareTime {};
    std::uint64_t engineAllocs = 0, bareSteps = 0, frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < framesPerIteration; ++f) {
            follow();
            const std::uint64_t stepsBefore = clock.Steps();
            const std::uint64_t a0 = Bench::AllocationCount();
            const auto t0 = Clock::now();
            {
                const Bench::AllocationTrace trace;
                player.Frames(1);
            }
            const auto t1 = Clock::now();
            engineAllocs += Bench::AllocationCount() - a0;
            for (std::uint64_t s = stepsBefore; s < clock.Steps(); ++s) {
                bare->Step(Kiln::Time::FixedStep);
                ++bareSteps;
            }
            bareTime += Clock::now() - t1;
            frameTime += t1 - t0;
            ++frames;
        }
    }

    using Counter = benchmark::Counter;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double steps = static_cast<double>(clock.Steps());
    const double stepUs = steps > 0.0 ? 1e6 * seconds(clock.Total()) / steps : 0.0;
    const double bareUs = bareSteps > 0 ? 1e6 * seconds(bareTime) / static_cast<double>(bareSteps) : 0.0;
    const double gameX
        = frameTime.count() > 0 ? static_cast<double>(frames) * Bench::GamePlayer::FrameTime / seconds(frameTime) : 0.0;
    const double bareX
        = bareTime.count() > 0 ? static_cast<double>(bareSteps) * Kiln::Time::FixedStep / seconds(bareTime) : 0.0;
    state.counters["step_us"] = stepUs;
    state.counters["bare_us"] = bareUs;
    state.counters["step/bare"] = bareUs > 0.0 ? stepUs / bareUs : 0.0;
    state.counters["frame_us"] = frames > 0 ? 1e6 * seconds(frameTime) / static_cast<double>(frames) : 0.0;
    state.counters["game_x_realtime"] = gameX;
    state.counters["bare_x_realtime"] = bareX;
    state.counters["game/bare"] = bareX > 0.0 ? gameX / bareX : 0.0;
    state.counters["allocs/op"] = Counter(static_cast<double>(engineAllocs), Counter::kAvgIterations);
    state.counters["remirrors"] = static_cast<double>(remirrors);
    state.counters["deliveries"] = static_cast<double>(delivered);
    // Bullet's pools: the most in use after any step, against what each holds (a dry pool
    // allocates).
    const Kiln::PhysicsWorld::PoolUse pools = physics.PoolPeaks();
    state.counters["manifolds_peak"] = static_cast<double>(pools.manifoldsPeak);
    state.counters["manifold_pool"] = static_cast<double>(pools.manifoldCapacity);
    state.counters["algorithms_peak"] = static_cast<double>(pools.algorithmsPeak);
    state.counters["algorithm_pool"] = static_cast<double>(pools.algorithmCapacity);
}

void GameSceneAutoplayBesideBareBullet(benchmark::State& state)
{
    AutoplayBesideBare(state, 1);
}
BENCHMARK(GameSceneAutoplayBesideBareBullet);

void GameSceneMinuteOfAutoplayBesideBareBullet(benchmark::State& state)
{
    AutoplayBesideBare(state, 3600);
}
BENCHMARK(GameSceneMinuteOfAutoplayBesideBareBullet)->Unit(benchmark::kMillisecond);

} // namespace
