// Touch phases from raw SDL events and injected touches, including every kind of bad input.
#include "support/EngineFixture.h"

#include "input/Input.h"
#include "render/RenderWorld.h"

#include <SDL.h>

#include <cmath>
#include <limits>

namespace Kiln::Testing {
namespace {

// Most tests build SDL events by hand, hand them to a bare Input and then call Poll, which stands
// for one frame: nothing sent shows up as a touch before it. A touch is seen as Began, then as
// Moved or Stationary, and finally for a single poll as Ended or Cancelled before it is gone,
// which is why many tests poll twice after a lift. Finger events carry fractions of the window and
// mouse events whole pixels, both from the top, while touches are in pixels from the bottom-left.
// The last test injects pixel positions into the engine's own Input and lets the engine's frame do
// the polling.
constexpr int W = 1000;
constexpr int H = 2000;

// Coordinates go in unchecked, so tests can pass values outside 0..1, NaN or infinity. The device
// can be set so that a test can pass SDL_MOUSE_TOUCHID, SDL's mark for a finger made up from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7)
{
    // SDL_Event is a union, so it is zeroed first and the fields left unset hold no garbage.
    SDL_Event e {};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The which argument lets a test pass SDL_TOUCH_MOUSEID, SDL's mark for a mouse event made up from
// a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e {};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Raw events go to a bare Input of the test's own; injected touches go through the engine's frame.
class Input : public EngineFixture {
protected:
    // The window size goes with each event, as it is needed to scale finger fractions to pixels
    // and to turn y upside down.
    void Send(const SDL_Event& e) { input.HandleSdlEvent(e, W, H); }
    void Down(SDL_FingerID f, float x, float y) { Send(Finger(SDL_FINGERDOWN, f, x, y)); }
    void Motion(SDL_FingerID f, float x, float y) { Send(Finger(SDL_FINGERMOTION, f, x, y)); }
    void Up(SDL_FingerID f, float x, float y) { Send(Finger(SDL_FINGERUP, f, x, y)); }
    // An index out of range gives a default touch instead of failing, so tests assert the count
    // first where a missing touch could be mistaken for a real one.
    const Touch& First() const { return input.GetTouch(0); }

    // The Kiln:: is needed because inside this fixture plain Input names the fixture itself.
    Kiln::Input input;
};

TEST_F(Input, FingerGoesThroughEveryPhaseInPixelsFromTheBottomLeft)
{
    Down(42, 0.25f, 0.75f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Began);
    // x is 0.25 * 1000 = 250, and y is (1 - 0.75) * 2000 = 500, since SDL measures down from the
    // top.
    EXPECT_EQ(First().position, Vector2(250.0f, 500.0f));
    EXPECT_EQ(First().deltaPosition, Vector2(0.0f));
    EXPECT_EQ(input.PointerPosition(), Vector2(250.0f, 500.0f));

    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Stationary);

    Motion(42, 0.3f, 0.7f);
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Moved);
    // The finger goes from (250, 500) to (300, 600); a smaller SDL y is a move up, so the y delta
    // is positive. The tolerance is there because 0.3f and 0.7f are not exact.
    EXPECT_NEAR(First().deltaPosition.x, 50.0f, 1e-3f);
    EXPECT_NEAR(First().deltaPosition.y, 100.0f, 1e-3f);

    // A motion to where the finger already is is no move.
    Motion(42, 0.3f, 0.7f);
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Stationary);

    Up(42, 0.3f, 0.7f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Ended);

    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(Input, TapWithinOneFrameIsSeenAsBeganThenEnded)
{
    Down(1, 0.5f, 0.5f);
    Motion(1, 0.6f, 0.5f);
    Up(1, 0.6f, 0.5f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Began);
    // Seen where it went down (where a button would have been hit), moved and ended next frame.
    EXPECT_NEAR(First().position.x, 500.0f, 1e-3f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    EXPECT_NEAR(First().position.x, 600.0f, 1e-3f);
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);

    // Lift and press again within one frame: the end is seen first, the new touch next frame.
    Down(1, 0.5f, 0.5f);
    input.Poll();
    Up(1, 0.5f, 0.5f);
    Down(1, 0.1f, 0.1f);
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Began);
    EXPECT_NEAR(First().position.x, 100.0f, 1e-3f);
}

TEST_F(Input, MouseIsTouchZeroAndSyntheticEventsAreIgnored)
{
    // SDL's mouse made up from a finger, and its finger made up from the mouse: neither counts.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    // A right click makes no touch either, although it comes from a real mouse.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT));
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);

    // Hover moves the pointer but makes no touch.
    Send(MouseMotion(99, 199));
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
    // A mouse pixel is taken at its centre: 99 becomes 99.5, and 199 from the top becomes 2000 -
    // 199.5 = 1800.5 from the bottom.
    EXPECT_EQ(input.PointerPosition(), Vector2(99.5f, H - 199.5f));

    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().fingerId, 0);
    EXPECT_EQ(First().phase, TouchPhase::Began);
    EXPECT_EQ(First().position, Vector2(10.5f, H - 20.5f));

    Send(MouseMotion(30, 20));
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Moved);
    // The half-pixel offsets cancel out: 30.5 - 10.5 = 20.
    EXPECT_EQ(First().deltaPosition, Vector2(20.0f, 0.0f));

    Send(MouseButton(SDL_MOUSEBUTTONUP, 30, 20, SDL_TOUCH_MOUSEID)); // synthetic: ignored
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Stationary);
    Send(MouseButton(SDL_MOUSEBUTTONUP, 30, 20));
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
}

// A high-density window: 500 x 1000 points over the 1000 x 2000 pixels drawn. The mouse counts
// in points and lands on the middle of its point's pixels; fingers are fractions of the window
// either way.
TEST_F(Input, MousePointsOfAHighDensityWindowBecomeDrawablePixels)
{
    const auto send = [&](const SDL_Event& e) { input.HandleSdlEvent(e, W, H, W / 2, H / 2); };
    send(MouseMotion(0, 0));
    input.Poll();
    EXPECT_EQ(input.PointerPosition(), Vector2(1.0f, H - 1.0f));

    send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().position, Vector2(201.0f, H - 401.0f));
    send(MouseMotion(499, 999));
    input.Poll();
    EXPECT_EQ(First().position, Vector2(W - 1.0f, 1.0f));
    EXPECT_EQ(First().deltaPosition, Vector2(798.0f, -1598.0f));
    send(MouseButton(SDL_MOUSEBUTTONUP, 499, 999));
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    input.Poll();

    send(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f));
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().position, Vector2(250.0f, 500.0f));
}

TEST_F(Input, TouchesAreInTheOrderTheyBeganAndIdsAreSmallAndReused)
{
    Down(900001, 0.1f, 0.5f);
    input.Poll();
    Down(900002, 0.9f, 0.5f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(2).fingerId, -1); // out of range: a harmless default

    Up(900001, 0.1f, 0.5f);
    input.Poll();
    // The first poll shows the lifted finger as Ended, the second drops it. The other touch then
    // moves up to index 0 but keeps its id 1.
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().fingerId, 1);
    EXPECT_NEAR(First().position.x, 900.0f, 1e-3f);

    Down(900003, 0.5f, 0.5f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 2);
    // The new finger takes the freed id 0 yet comes second, because order follows the begin and
    // not the id. GetTouch goes by index and FindTouch by id, so here the two give different
    // touches for 0.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_NEAR(input.FindTouch(0)->position.x, 500.0f, 1e-3f);
}

TEST_F(Input, PositionsOutsideTheWindowAreClamped)
{
    struct Case {
        float x, y;
        Vector2 expected;
    };
    // y is turned over before it is compared with the expected edge: 1.7 lies below the window and
    // gives 0, while -1.0 and -0.01 lie above it and give H.
    const Case cases[] = {
        { -0.5f, 1.7f, { 0.0f, 0.0f } },
        { 2.0f, -1.0f, { W, H } },
        { 0.5f, -0.01f, { 500.0f, H } },
    };
    SDL_FingerID id = 1;
    for (const Case& c : cases) {
        Down(id, c.x, c.y);
        input.Poll();
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(First().position, c.expected) << c.x << ", " << c.y;
        Up(id, c.x, c.y);
        input.Poll();
        // This second poll clears the ended touch, so the next case starts from none and its
        // position is at index 0.
        input.Poll();
        ++id;
    }
}

TEST_F(Input, NanAndHugeCoordinatesAreIgnoredWithoutLeavingTouchesStuck)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The finite 1.0e9 is refused like NaN, not pulled to the edge as the 2.0 of the clamping test
    // is.
    for (float bad : { nan, inf, 1.0e9f, -1.0e9f }) {
        SCOPED_TRACE(bad);
        // A begin with a bad point begins nothing, and what follows for that finger is ignored.
        Down(1, bad, 0.5f);
        Motion(1, 0.5f, 0.5f);
        input.Poll();
        EXPECT_EQ(input.TouchCount(), 0);
        Up(1, 0.5f, 0.5f);
        input.Poll();
        EXPECT_EQ(input.TouchCount(), 0);

        // A move with a bad point leaves the touch where it was.
        Down(2, 0.5f, 0.5f);
        input.Poll();
        Motion(2, 0.5f, bad);
        input.Poll();
        ASSERT_EQ(input.TouchCount(), 1);
        // Had the bad y been clamped to an edge, the touch would have jumped there and counted as
        // Moved.
        EXPECT_EQ(First().phase, TouchPhase::Stationary);
        EXPECT_EQ(First().position, Vector2(500.0f, 1000.0f));

        // An end with a bad point still ends the touch, at its last good position.
        Up(2, bad, bad);
        input.Poll();
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(First().phase, TouchPhase::Ended);
        EXPECT_EQ(First().position, Vector2(500.0f, 1000.0f));
        input.Poll();
        EXPECT_EQ(input.TouchCount(), 0);
    }
}

TEST_F(Input, FingersBeyondTenAreIgnoredUntilTheyLift)
{
    // The twelve fingers all go down before one poll, and those past MaxTouches get no touch.
    for (SDL_FingerID f = 0; f < 12; ++f)
        Down(f, 0.05f * static_cast<float>(f), 0.5f);
    input.Poll();
    EXPECT_EQ(input.TouchCount(), Kiln::Input::MaxTouches);

    // The eleventh finger moving and lifting is harmless; freeing a slot does not adopt it.
    Up(0, 0.0f, 0.5f);
    Motion(10, 0.9f, 0.9f);
    input.Poll();
    input.Poll();
    // One slot is free now, but finger 10 stays ignored although it is still down and has moved:
    // only a new begin could make it a touch.
    EXPECT_EQ(input.TouchCount(), Kiln::Input::MaxTouches - 1);
    for (SDL_FingerID f = 1; f < 12; ++f)
        Up(f, 0.5f, 0.5f);
    input.Poll();
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(Input, EndsAndMovesWithoutABeginAreIgnored)
{
    Up(5, 0.5f, 0.5f);
    Motion(6, 0.5f, 0.5f);
    Send(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    Send(MouseMotion(20, 20));
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
    // A second poll catches a touch that would turn up a frame late.
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(Input, SecondBeginOfALiveFingerIsAMove)
{
    Down(3, 0.1f, 0.1f);
    input.Poll();
    // With no lift in between, the same finger must not become two touches, so its touch moves
    // from x 100 to 200.
    Down(3, 0.2f, 0.1f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Moved);
    EXPECT_NEAR(First().position.x, 200.0f, 1e-3f);
    // One lift is enough after two begins; they are not counted.
    Up(3, 0.2f, 0.1f);
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(Input, CancelAllEndsEveryTouchAsCancelledOnce)
{
    Down(1, 0.1f, 0.1f);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 2);

    // Queued before the cancel: dropped. After it (back from the background): counts.
    Down(2, 0.5f, 0.5f);
    input.CancelAll();
    // Finger 1 goes down again while its old touch has yet to be seen as Cancelled. The next poll
    // therefore shows just the two cancelled touches, and the new one begins on the poll after.
    Down(1, 0.7f, 0.7f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Cancelled);

    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Began);
    EXPECT_NEAR(First().position.x, 700.0f, 1e-3f);

    // The mouse's button is still down in the hardware; its release must not resurrect anything.
    Send(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    input.Poll();
    // The one touch is finger 1's new one; the mouse's was removed by the cancel, so its release
    // has nothing to end.
    EXPECT_EQ(input.TouchCount(), 1);
}

// A release that happened while the window was away (SDL never saw it): a drag still held when
// the window comes back stays cancelled, and the next press, which SDL reports only as the held
// button's motion or its release, begins a touch.
TEST_F(Input, ThePressAfterALostReleaseBeginsATouch)
{
    const auto heldMotion = [](int x, int y) {
        SDL_Event e = MouseMotion(x, y);
        e.motion.state = SDL_BUTTON_LMASK;
        return e;
    };
    // Still held when the window comes back: the cancelled drag stays dead.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.Poll();
    input.CancelAll();
    input.Poll();
    input.Poll();
    input.SetMouseButtonDown(true);
    Send(heldMotion(20, 20));
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
    Send(MouseButton(SDL_MOUSEBUTTONUP, 20, 20));
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);

    // Let go while away, then a press and drag: SDL sends motion with the button held.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.Poll();
    input.CancelAll();
    input.Poll();
    input.Poll();
    input.SetMouseButtonDown(false);
    Send(heldMotion(300, 500));
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Began);
    EXPECT_NEAR(First().position.x, 300.5f, 1e-3f);
    Send(MouseButton(SDL_MOUSEBUTTONUP, 300, 500));
    input.Poll();
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    input.Poll();

    // Let go while away with no cancel at all (only unmapped), then a tap: the drag ends where it
    // was, and the tap's release alone begins and ends a touch.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.Poll();
    input.SetMouseButtonDown(false);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    input.Poll();
    Send(MouseButton(SDL_MOUSEBUTTONUP, 600, 700));
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Began);
    EXPECT_NEAR(First().position.x, 600.5f, 1e-3f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(First().phase, TouchPhase::Ended);
}

TEST_F(Input, GoingToTheBackgroundOrLosingFocusCancels)
{
    SDL_Event background {};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event focus {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No lift is sent between the rounds: the cancel alone must clear finger 1, or its second Down
    // would be a move and not a new touch.
    for (const SDL_Event& e : { background, focus }) {
        Down(1, 0.5f, 0.5f);
        input.Poll();
        Send(e);
        input.Poll();
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(First().phase, TouchPhase::Cancelled);
        input.Poll();
        EXPECT_EQ(input.TouchCount(), 0);
    }
}

TEST_F(Input, AFloodOfMovesInOneFrameKeepsTheLastPositionAndTheEnd)
{
    Down(1, 0.0f, 0.5f);
    input.Poll();
    for (int i = 1; i <= 5000; ++i)
        Motion(1, static_cast<float>(i) / 5000.0f, 0.5f);
    Up(1, 1.0f, 0.5f);
    input.Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    // The moves merge into the last, 5000 / 5000 = 1.0 or x 1000, and the end comes in the same
    // poll. A tap needs two polls because its begin must be seen first; this touch had already
    // begun.
    EXPECT_EQ(First().phase, TouchPhase::Ended);
    EXPECT_NEAR(First().position.x, 1000.0f, 1e-3f);
    input.Poll();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(Input, InjectedTouchesArePolledByTheFrameAndClampedToTheScreen)
{
    engine.Render().SetScreenSize(540, 960);
    engine.Input().InjectBegin(3, { -5.0f, 2000.0f });
    EXPECT_EQ(engine.Input().TouchCount(), 0); // nothing until the frame polls
    RunFrames(1);
    ASSERT_EQ(engine.Input().TouchCount(), 1);
    const Touch& t = engine.Input().GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Injected points are already in pixels from the bottom-left, so nothing is scaled or turned
    // over: -5 is raised to 0 and 2000 is cut to the height of 960.
    EXPECT_EQ(t.position, Vector2(0.0f, 960.0f));

    engine.Input().InjectMove(3, { 100.0f, 900.0f });
    RunFrames(1);
    EXPECT_EQ(engine.Input().GetTouch(0).phase, TouchPhase::Moved);
    // The delta counts from the clamped point (0, 960): 100 - 0 and 900 - 960 = -60. From the raw
    // point it would be (105, -1100).
    EXPECT_EQ(engine.Input().GetTouch(0).deltaPosition, Vector2(100.0f, -60.0f));

    engine.Input().InjectCancel(3, { 100.0f, 900.0f });
    RunFrames(1);
    EXPECT_EQ(engine.Input().GetTouch(0).phase, TouchPhase::Cancelled);
    RunFrames(1);
    EXPECT_EQ(engine.Input().TouchCount(), 0);
    // The pointer stays where the last touch was, even after that touch is gone.
    EXPECT_EQ(engine.Input().PointerPosition(), Vector2(100.0f, 900.0f));
}

} // namespace
} // namespace Kiln::Testing
