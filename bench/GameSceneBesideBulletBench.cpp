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
//   touching, bare_touching   pairs each world found touching after the last step (a body's
//                   solid parts touching one thing count once in the bare world)
//   rechecked       static colliders whose pose the engine's last step worked out again
//   speed           horizontal speed of the body the player drives, m/s: it keeps moving
//
// The "MinuteOf" benchmarks run a minute of play per iteration (3600 frames, 3000 physics
// steps) beside the bare world, for the figures of a headless run as a whole:
//   allocs/op       heap allocations in the minute's game frames (Bullet's included): 0
//   bare_allocs/op  the bare world's in the same minute
//   game_x_realtime how many times faster than real time the headless game runs (whole frames)
//   bare_x_realtime how many times faster than real time bare Bullet steps the same world
//   game/bare       the first over the second
#include "BareBulletMirror.h"
#include "GamePlayer.h"

#include "ambulance/CarMovement.h"
#include "ambulance/CharacterCarInteraction.h"
#include "character/CharacterMovement.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "time/Time.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
using Kiln::Vector2;

// Where the joystick finger goes down, pixels from the bottom-left of the 540 x 960 screen: above
// the car buttons, below the settings gear, on no button.
constexpr Vector2 StickPoint { 270.0f, 600.0f };
// How far the finger leans from it: within the joystick's ring (100 canvas units, 50 pixels here).
constexpr float Lean = 40.0f;

// Frames the game runs on its own before the mirror is made (pick-ups, spawns and the like that
// the start sets off are over), then frames both worlds run together before measuring (the bare
// world's pair cache and manifold pool grow to what this world needs).
constexpr int GameWarmFrames = 600;
constexpr int BothWarmFrames = 600;

// Runs the game alone for GameWarmFrames, then makes the bare world and runs both together for
// BothWarmFrames. `drive` moves the fingers before each frame.
template <class Drive> std::unique_ptr<Bench::BareBulletMirror> WarmUp(Bench::GamePlayer& player, Drive& drive)
{
    Kiln::Engine& engine = player.Engine();
    for (int i = 0; i < GameWarmFrames; ++i) {
        drive();
        player.Frames(1);
    }
    auto bare = std::make_unique<Bench::BareBulletMirror>(engine.Scenes());
    Bench::PhysicsStepClock& clock = player.clock;
    clock.Arm(engine);
    for (int i = 0; i < BothWarmFrames; ++i) {
        const std::uint64_t stepsBefore = clock.Steps();
        drive();
        player.Frames(1);
        for (std::uint64_t s = stepsBefore; s < clock.Steps(); ++s)
            bare->Step(Kiln::Time::FixedStep);
    }
    return bare;
}

// What the measured frames add up to.
struct Tally {
    Clock::duration frameTime {}, bareTime {};
    std::uint64_t engineAllocs = 0, bareAllocs = 0, bareSteps = 0, frames = 0, offFrames = 0;
};

// One game frame, `drive` before it, then a bare step for each physics step it ran; each part
// timed and its allocations counted on its own.
template <class Drive>
void FrameBesideBare(Bench::GamePlayer& player, Bench::BareBulletMirror& bare, Drive& drive, Tally& tally)
{
    Bench::PhysicsStepClock& clock = player.clock;
    const std::uint64_t stepsBefore = clock.Steps();
    const std::uint64_t a0 = Bench::AllocationCount();
    const auto t0 = Clock::now();
    drive();
    player.Frames(1);
    const auto t1 = Clock::now();
    const std::uint64_t a1 = Bench::AllocationCount();
    for (std::uint64_t s = stepsBefore; s < clock.Steps(); ++s) {
        bare.Step(Kiln::Time::FixedStep);
        ++tally.bareSteps;
    }
    const auto t2 = Clock::now();
    const std::uint64_t a2 = Bench::AllocationCount();
    tally.frameTime += t1 - t0;
    tally.bareTime += t2 - t1;
    tally.engineAllocs += a1 - a0;
    tally.bareAllocs += a2 - a1;
    tally.offFrames += bare.Matches(player.Engine().Physics()) ? 0 : 1;
    ++tally.frames;
}

// One game frame an iteration. `moving` is the body the player drives (or null).
template <class Drive>
void FramesBesideBare(benchmark::State& state, Bench::GamePlayer& player, const Kiln::Rigidbody* moving, Drive&& drive)
{
    const std::unique_ptr<Bench::BareBulletMirror> bare = WarmUp(player, drive);
    const Kiln::PhysicsWorld& physics = player.Engine().Physics();
    Bench::PhysicsStepClock& clock = player.clock;
    clock.Reset();
    Tally tally;
    double travelled = 0.0; // m, horizontally
    Kiln::Vector3 last = moving ? moving->Position() : Kiln::Vector3(0.0f);
    for (auto _ : state) {
        FrameBesideBare(player, *bare, drive, tally);
        if (moving) {
            const Kiln::Vector3 at = moving->Position();
            travelled += std::hypot(at.x - last.x, at.z - last.z);
            last = at;
        }
    }

    using Counter = benchmark::Counter;
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    const double steps = static_cast<double>(clock.Steps());
    const double frames = static_cast<double>(state.iterations());
    const double stepUs = steps > 0.0 ? us(clock.Total()) / steps : 0.0;
    const double bareUs = tally.bareSteps > 0 ? us(tally.bareTime) / static_cast<double>(tally.bareSteps) : 0.0;
    const double frameUs = frames > 0.0 ? us(tally.frameTime) / frames : 0.0;
    state.counters["frame_us"] = frameUs;
    state.counters["step_us"] = stepUs;
    state.counters["bare_us"] = bareUs;
    state.counters["step/bare"] = bareUs > 0.0 ? stepUs / bareUs : 0.0;
    state.counters["frame/bare"] = bareUs > 0.0 ? frameUs / bareUs : 0.0;
    state.counters["steps/frame"] = Counter(steps, Counter::kAvgIterations);
    state.counters["allocs/op"] = Counter(static_cast<double>(tally.engineAllocs), Counter::kAvgIterations);
    state.counters["bare_allocs/op"] = Counter(static_cast<double>(tally.bareAllocs), Counter::kAvgIterations);
    state.counters["off_frames"] = static_cast<double>(tally.offFrames);
    state.counters["speed"] = frames > 0.0 ? travelled / (frames * Bench::GamePlayer::FrameTime) : 0.0;
    state.counters["touching"] = static_cast<double>(physics.TouchingPairCount());
    state.counters["rechecked"] = static_cast<double>(physics.RecheckedStaticCount());
    state.counters["bare_touching"] = static_cast<double>(bare->TouchingPairCount());
    state.counters["bodies"] = static_cast<double>(bare->BodyCount());
    state.counters["colliders"] = static_cast<double>(bare->StaticCount() + bare->BodyColliderCount());
}

// A minute of play (3600 frames of 1/60 s) an iteration, after the same warm-up.
template <class Drive> void MinuteBesideBare(benchmark::State& state, Bench::GamePlayer& player, Drive&& drive)
{
    constexpr int MinuteFrames = 3600;
    const std::unique_ptr<Bench::BareBulletMirror> bare = WarmUp(player, drive);
    Tally tally;
    for (auto _ : state)
        for (int f = 0; f < MinuteFrames; ++f)
            FrameBesideBare(player, *bare, drive, tally);

    using Counter = benchmark::Counter;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double gameSeconds = static_cast<double>(tally.frames) * Bench::GamePlayer::FrameTime;
    const double bareSeconds = static_cast<double>(tally.bareSteps) * Kiln::Time::FixedStep;
    const double gameX = tally.frameTime.count() > 0 ? gameSeconds / seconds(tally.frameTime) : 0.0;
    const double bareX = tally.bareTime.count() > 0 ? bareSeconds / seconds(tally.bareTime) : 0.0;
    state.counters["allocs/op"] = Counter(static_cast<double>(tally.engineAllocs), Counter::kAvgIterations);
    state.counters["bare_allocs/op"] = Counter(static_cast<double>(tally.bareAllocs), Counter::kAvgIterations);
    state.counters["frames/op"] = Counter(static_cast<double>(tally.frames), Counter::kAvgIterations);
    state.counters["game_x_realtime"] = gameX;
    state.counters["bare_x_realtime"] = bareX;
    state.counters["game/bare"] = bareX > 0.0 ? gameX / bareX : 0.0;
    state.counters["off_frames"] = static_cast<double>(tally.offFrames);
}

// Taps "TAP TO PLAY"; false, with the benchmark skipped and the reason given, if the game would
// not start.
bool Started(benchmark::State& state, Bench::GamePlayer& player)
{
    try {
        player.TapToPlay();
        return true;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
}

// The level started and nobody touching the screen: the city stands, the patients lie.
void GameSceneStandingBesideBareBullet(benchmark::State& state)
{
    Bench::GamePlayer player;
    if (!Started(state, player))
        return;
    player.Frames(300);
    FramesBesideBare(state, player, nullptr, [] {});
}
BENCHMARK(GameSceneStandingBesideBareBullet);

// A finger held on the joystick and carried round a small circle on the screen: the heading it
// gives turns at a steady rate, so whatever it steers goes round a circle of its own, for good.
class CirclingFinger {
public:
    CirclingFinger(Bench::GamePlayer& player, float startAngle, float turnRate)
        : _player(&player)
        , _angle(startAngle)
        , _turnRate(turnRate)
    {
    }

    // Down away from every button, then straight out along the start angle.
    void PutDown()
    {
        _player->Press(StickPoint);
        _player->Frames(1);
        _player->Move(At());
    }
    // Before each frame: a frame's worth further round.
    void operator()()
    {
        _angle = std::remainder(_angle + _turnRate * Bench::GamePlayer::FrameTime, 2.0f * Kiln::Math::Pi);
        _player->Move(At());
    }

private:
    Vector2 At() const { return StickPoint + Lean * Vector2(std::cos(_angle), std::sin(_angle)); }

    Bench::GamePlayer* _player;
    float _angle; // radians, screen right = 0, counter-clockwise
    float _turnRate; // radians per second
};

// The paramedic walking: the finger goes down and points left (west) for a second, clear of the
// car and the districts, then turns the heading at 5/3 rad/s, so the paramedic (5 m/s) walks a
// 3 m circle on the open crossing west of the start, round and round.
void GameSceneWalkingBesideBareBullet(benchmark::State& state)
{
    Bench::GamePlayer player;
    if (!Started(state, player))
        return;
    auto* walker = player.Engine().Scenes().FindObjectOfType<Orv::Wardhopper::CharacterMovement>();
    CirclingFinger finger(player, Kiln::Math::Pi, 5.0f / 3.0f);
    finger.PutDown();
    player.Frames(60);
    FramesBesideBare(state, player, walker->Object().GetComponent<Kiln::Rigidbody>(), finger);
}
BENCHMARK(GameSceneWalkingBesideBareBullet);

// Walks the paramedic right (east) to the car until the enter button shows, lifts the finger and
// taps the button; null if the car was not entered, with the benchmark skipped and the reason
// given.
const Kiln::Rigidbody* EnterTheCar(benchmark::State& state, Bench::GamePlayer& player)
{
    using namespace Orv::Wardhopper;
    auto* interaction = player.Engine().Scenes().FindObjectOfType<CharacterCarInteraction>(true);
    auto* car = player.Engine().Scenes().FindObjectOfType<CarMovement>(true);
    if (!interaction || !car) {
        state.SkipWithError("the game scene has no car to get into");
        return nullptr;
    }
    const Kiln::GameObject& enter = interaction->EnterCarButton()->Object();
    const Vector2 east = StickPoint + Vector2(Lean, 0.0f);
    player.Press(StickPoint);
    player.Frames(1);
    player.Move(east);
    for (int frame = 0; !enter.ActiveInHierarchy(); ++frame) {
        if (frame == 300) {
            state.SkipWithError("the enter button never showed on the walk to the car");
            return nullptr;
        }
        player.Frames(1);
    }
    player.Release(east);
    player.Frames(1);
    player.Tap(enter.GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
    if (!interaction->IsDriving()) {
        state.SkipWithError("the tap on the enter button did not put the paramedic in the car");
        return nullptr;
    }
    return car->Object().GetComponent<Kiln::Rigidbody>();
}

// The ambulance driving: the paramedic gets in as a player would, then a finger goes down
// pointing ahead (north) for half a second and turns the heading at 3 rad/s from then on, so the
// car (12 m/s at full speed) goes round a circle of about 4 m over the crossing by its start,
// clear of the buildings, the trees, the districts' volumes and the hospital's forecourt.
void GameSceneDrivingBesideBareBullet(benchmark::State& state)
{
    Bench::GamePlayer player;
    if (!Started(state, player))
        return;
    const Kiln::Rigidbody* car = EnterTheCar(state, player);
    if (!car)
        return;
    CirclingFinger finger(player, 0.5f * Kiln::Math::Pi, 3.0f);
    finger.PutDown();
    player.Frames(30);
    FramesBesideBare(state, player, car, finger);
}
BENCHMARK(GameSceneDrivingBesideBareBullet);

// A minute of the walk above, for the headless run's figures.
void GameSceneMinuteOfWalkingBesideBareBullet(benchmark::State& state)
{
    Bench::GamePlayer player;
    if (!Started(state, player))
        return;
    CirclingFinger finger(player, Kiln::Math::Pi, 5.0f / 3.0f);
    finger.PutDown();
    player.Frames(60);
    MinuteBesideBare(state, player, finger);
}
BENCHMARK(GameSceneMinuteOfWalkingBesideBareBullet)->Unit(benchmark::kMillisecond);

// A minute of the drive above.
void GameSceneMinuteOfDrivingBesideBareBullet(benchmark::State& state)
{
    Bench::GamePlayer player;
    if (!Started(state, player) || !EnterTheCar(state, player))
        return;
    CirclingFinger finger(player, 0.5f * Kiln::Math::Pi, 3.0f);
    finger.PutDown();
    player.Frames(30);
    MinuteBesideBare(state, player, finger);
}
BENCHMARK(GameSceneMinuteOfDrivingBesideBareBullet)->Unit(benchmark::kMillisecond);

} // namespace
