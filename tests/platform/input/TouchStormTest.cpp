// Storms of bad touch input through the engine's frame: whatever arrives, every frame's touches
// are few, on the screen, of distinct fingers and finite, and once every finger lifts no touch is
// left behind for more than a few frames.
#include "support/TouchStorm.h"
#include "support/EngineFixture.h"

#include "input/Input.h"
#include "render/RenderWorld.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace Kiln::Testing {
namespace {

constexpr int W = 540;
constexpr int H = 960;
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

using Step = StormTouch::Step;

// A storm, and what the engine's frame sees around it.
struct Storm {
    TouchStorm touches;
    bool cancelAllNow = false; // an occasional CancelAll (going to the background) as well
    bool sdlFingers = false; // half the events as raw SDL finger events instead of injected
};

Vector2 OnScreen(std::mt19937& rng)
{
    return { Uniform(rng, 0.0f, W), Uniform(rng, 0.0f, H) };
}

const Storm Storms[] = {
    { { "NaN and infinite positions", 60, 40,
        [](std::mt19937& rng, StormTouch& t) {
            t.step = AnyStep(rng);
            t.finger = Pick(rng, 0, 3);
            t.at = OnScreen(rng);
            if (Pick(rng, 0, 1))
                t.at.x = BadCoordinate(rng);
            if (Pick(rng, 0, 1))
                t.at.y = BadCoordinate(rng);
        } } },
    { { "far off-screen", 60, 40,
        [](std::mt19937& rng, StormTouch& t) {
            t.step = AnyStep(rng);
            t.finger = Pick(rng, 0, 3);
            t.at = { Uniform(rng, -1.0e5f, 1.0e5f), Uniform(rng, -1.0e5f, 1.0e5f) };
        } } },
    { { "eleven and more fingers", 60, 60,
        [](std::mt19937& rng, StormTouch& t) {
            t.step = Pick(rng, 0, 2) ? Step::Begin : AnyStep(rng);
            t.finger = Pick(rng, 0, 15);
            t.at = OnScreen(rng);
        } } },
    { { "ends and moves without a begin", 60, 40,
        [](std::mt19937& rng, StormTouch& t) {
            t.step = Pick(rng, 0, 1) ? Step::Move : (Pick(rng, 0, 1) ? Step::End : Step::Cancel);
            t.finger = Pick(rng, -3, 30);
            t.at = OnScreen(rng);
        } } },
    { { "begin twice", 60, 40,
        [](std::mt19937& rng, StormTouch& t) {
            t.step = Pick(rng, 0, 5) ? Step::Begin : Step::End;
            t.finger = Pick(rng, 0, 2);
            t.at = OnScreen(rng);
        } } },
    { { "thousands of events in one frame", 20, 5000,
        [](std::mt19937& rng, StormTouch& t) {
            t.step = AnyStep(rng);
            t.finger = Pick(rng, 0, 19);
            t.at = OnScreen(rng);
        } } },
    { { "everything at once", 40, 3000,
          [](std::mt19937& rng, StormTouch& t) {
              t.step = AnyStep(rng);
              t.finger = Pick(rng, -1, 24);
              t.at = Pick(rng, 0, 3) ? OnScreen(rng) : Vector2 { BadCoordinate(rng), Uniform(rng, -1.0e5f, 1.0e5f) };
          } },
        true, true },
};

SDL_Event Finger(const StormTouch& t)
{
    SDL_Event e {};
    e.type = t.step == Step::Begin ? SDL_FINGERDOWN : t.step == Step::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = t.finger;
    // SDL's coordinates run 0..1 from the top-left.
    e.tfinger.x = t.at.x / W;
    e.tfinger.y = 1.0f - t.at.y / H;
    return e;
}

class TouchStormTest : public EngineFixture {
protected:
    TouchStormTest() { engine.Render().SetScreenSize(W, H); }

    void Send(const StormTouch& t, bool sdl)
    {
        if (sdl)
            engine.Input().HandleSdlEvent(Finger(t), W, H);
        else
            Inject(engine.Input(), t);
    }

    // What must hold of every frame's touches, whatever came in.
    void ExpectSane(const std::string& where)
    {
        const Kiln::Input& input = engine.Input();
        ASSERT_GE(input.TouchCount(), 0) << where;
        ASSERT_LE(input.TouchCount(), Kiln::Input::MaxTouches) << where;
        std::set<int> fingers;
        for (const Touch& t : input.Touches()) {
            EXPECT_TRUE(fingers.insert(t.fingerId).second) << where << ": finger " << t.fingerId << " twice";
            EXPECT_TRUE(std::isfinite(t.position.x) && std::isfinite(t.position.y)) << where;
            EXPECT_TRUE(t.position.x >= 0.0f && t.position.x <= W && t.position.y >= 0.0f && t.position.y <= H)
                << where << ": at " << t.position.x << ", " << t.position.y;
            EXPECT_TRUE(std::isfinite(t.deltaPosition.x) && std::isfinite(t.deltaPosition.y)) << where;
            if (t.phase == TouchPhase::Began) {
                EXPECT_EQ(t.deltaPosition, Vector2(0.0f)) << where;
            }
        }
        const Vector2 pointer = input.PointerPosition();
        EXPECT_TRUE(std::isfinite(pointer.x) && std::isfinite(pointer.y)) << where;
    }
};

TEST_F(TouchStormTest, NeverLeavesATouchBadOrStuck)
{
    // A finger's backlog is a few events; lifting every finger ends every touch within this many.
    constexpr int FramesToSettle = 12;
    for (const Storm& storm : Storms) {
        for (unsigned seed : { 1u, 2u, 3u }) {
            const std::string name = std::string(storm.touches.name) + ", seed " + std::to_string(seed);
            SCOPED_TRACE(name);
            storm.touches.Play(
                seed, [&](const StormTouch& t, int e) { Send(t, storm.sdlFingers && (e & 1)); },
                [&](int frame) {
                    if (storm.cancelAllNow && frame % 7 == 3)
                        engine.Input().CancelAll();
                    RunFrames(1);
                    ExpectSane(name + ", frame " + std::to_string(frame));
                    return !HasFatalFailure();
                });
            if (HasFatalFailure())
                return;
            // Every finger lifts, once, at a good point.
            for (int finger = -3; finger <= 30; ++finger) {
                const StormTouch lift { Step::End, finger, { 10.0f, 10.0f } };
                Send(lift, false);
                Send(lift, true);
            }
            int frames = 0;
            while (engine.Input().TouchCount() > 0 && frames < FramesToSettle + 2) {
                RunFrames(1);
                ExpectSane(name + ", settling");
                ++frames;
            }
            EXPECT_EQ(engine.Input().TouchCount(), 0) << "touches left down after every finger lifted";
            EXPECT_LE(frames, FramesToSettle);
            RunFrames(1);
        }
    }
}

// A flood ends a finger's touch as the flood left it: down if it last went down, gone if it
// last lifted, and where it last was.
TEST_F(TouchStormTest, AFloodKeepsEachFingersLastStateAndPoint)
{
    Kiln::Input& input = engine.Input();
    for (int tap = 0; tap < 3000; ++tap) {
        input.InjectBegin(1, { 100.0f, 100.0f });
        input.InjectEnd(1, { 100.0f, 100.0f });
        input.InjectBegin(2, { 200.0f, static_cast<float>(tap % 900) });
        input.InjectEnd(2, { 200.0f, static_cast<float>(tap % 900) });
    }
    input.InjectBegin(2, { 300.0f, 400.0f });
    input.InjectMove(2, { 310.0f, 420.0f });
    for (int frame = 0; frame < 12; ++frame)
        RunFrames(1);
    ASSERT_EQ(input.TouchCount(), 1) << "finger 1 lifted last, finger 2 is still down";
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(310.0f, 420.0f));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

// A recording is read from a file: a point it marks as good but is not a number is still refused.
TEST_F(TouchStormTest, FedEventsWithBadPointsAreRefused)
{
    InputEvent begin;
    begin.kind = InputEvent::Kind::Begin;
    begin.id = 4;
    for (Vector2 bad : { Vector2 { Nan, 10.0f }, Vector2 { 10.0f, Inf }, Vector2 { -Inf, -Inf } }) {
        begin.position = bad;
        engine.Input().Feed(begin);
        RunFrames(1);
        EXPECT_EQ(engine.Input().TouchCount(), 0);
        const Vector2 pointer = engine.Input().PointerPosition();
        EXPECT_TRUE(std::isfinite(pointer.x) && std::isfinite(pointer.y));
    }
}

} // namespace
} // namespace Kiln::Testing
