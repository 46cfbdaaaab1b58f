// Every event that joins Input's queue is raised as it comes, whatever its source, and fed back
// it makes the same touches: what recording and replaying a session rest on.
#include "input/Input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <vector>

namespace Kiln::Testing {
namespace {

constexpr int W = 1000;
constexpr int H = 2000;

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event e {};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Seen {
    std::vector<Touch> touches;
    bool back = false;
};

Seen Frame(Input& input)
{
    input.Poll();
    Seen seen;
    for (const Touch& t : input.Touches())
        seen.touches.push_back(t);
    seen.back = input.WasKeyPressed(Key::Back);
    return seen;
}

void ExpectSame(const Seen& a, const Seen& b, int frame)
{
    ASSERT_EQ(a.touches.size(), b.touches.size()) << "frame " << frame;
    EXPECT_EQ(a.back, b.back) << "frame " << frame;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId) << "frame " << frame;
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase) << "frame " << frame;
        EXPECT_EQ(a.touches[i].position, b.touches[i].position) << "frame " << frame;
        EXPECT_EQ(a.touches[i].deltaPosition, b.touches[i].deltaPosition) << "frame " << frame;
    }
}

TEST(InputEventQueued, EverySourceIsRaisedWithItsPollAndFedBackMakesTheSameTouches)
{
    Input live;
    struct Kept {
        std::int64_t poll;
        InputEvent event;
    };
    std::vector<Kept> kept;
    live.EventQueued.Subscribe([&](const InputEvent& e) { kept.push_back({ live.PollCount(), e }); });

    // Per frame: what arrives before that frame's poll.
    const std::vector<std::function<void()>> frames {
        [&] {
            live.HandleSdlEvent(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f), W, H);
            live.InjectBegin(3, { 10.0f, 20.0f });
        },
        [&] {
            live.HandleSdlEvent(Finger(SDL_FINGERMOTION, 11, 0.3f, 0.5f), W, H);
            // Up in the same frame as it moved: seen next frame.
            live.HandleSdlEvent(Finger(SDL_FINGERUP, 11, 0.3f, 0.5f), W, H);
            live.InjectMove(3, { 5000.0f, -3.0f }); // clamped into the screen
            live.InjectKeyPress(Key::Back);
        },
        [&] {
            live.InjectMove(3, { std::nanf(""), 1.0f });
        },
        [&] {
            live.CancelAll();
            live.InjectBegin(4, { 1.0f, 1.0f });
        },
        [] {},
        [] {},
    };
    std::vector<Seen> seen;
    for (const auto& arrive : frames) {
        arrive();
        seen.push_back(Frame(live));
    }

    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(kept[0].event.source, InputEvent::Source::Finger);
    EXPECT_EQ(kept[0].event.device, 7);
    EXPECT_EQ(kept[0].event.position, (Vector2 { 250.0f, 1000.0f }));
    EXPECT_EQ(kept[1].poll, 0);
    EXPECT_EQ(kept[2].poll, 1);
    EXPECT_EQ(kept[4].event.position, (Vector2 { 1000.0f, 0.0f }));
    EXPECT_EQ(kept[5].event.kind, InputEvent::Kind::KeyPress);
    EXPECT_FALSE(kept[6].event.valid);
    EXPECT_EQ(kept[7].event.kind, InputEvent::Kind::CancelAll);
    EXPECT_EQ(kept[8].poll, 3);

    // Fed back at the same polls, a fresh Input sees frame for frame the same touches.
    Input replay;
    std::size_t next = 0;
    for (int frame = 0; frame < static_cast<int>(frames.size()); ++frame) {
        while (next < kept.size() && kept[next].poll == frame)
            replay.Feed(kept[next++].event);
        ExpectSame(seen[static_cast<std::size_t>(frame)], Frame(replay), frame);
    }
}

} // namespace
} // namespace Kiln::Testing
