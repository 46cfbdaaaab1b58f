// The floating joystick through injected touches: the phases, the knob's radius on a scaled
// canvas, touches that begin over UI, and touches the system takes away.
#include "character/TouchInput.h"
#include "character/IsOverUIChecker.h"
#include "city/screens/JoystickBuilder.h"
#include "support/EngineFixture.h"
#include "support/TouchScript.h"

#include "input/Input.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper::Testing {
namespace {

// Reads the joystick once a frame, as a mover does, and keeps the last answer.
class JoystickReader : public Kiln::Component {
public:
    // Must be set before the component's first Update, which uses it without a null test; Build
    // does this in the same step that adds the component.
    TouchInput* input = nullptr;
    // Written by Update alone, so it keeps its old value while the component is disabled. The
    // cancel test relies on that.
    Kiln::Vector3 last { 0.0f };
    void Update() override { last = input->GetDeltaInputVector(); }
};

// Compares each component within 1e-4, since the unit vectors come from a division; the label
// tells which step of a longer sequence failed.
void ExpectVector(Kiln::Vector3 actual, Kiln::Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Each test calls Build itself, before its first touch, so it can choose the screen size and the
// joystick radius.
class TouchInputTest : public Kiln::Testing::EngineFixture {
protected:
    // A 1080 x 1920 screen is the reference layout: one canvas unit is one pixel.
    void Build(int width = 1080, int height = 1920, float radius = 100.0f)
    {
        engine.Render().SetScreenSize(width, height);
        scene->Build([&] {
            canvas = &Make("Canvas").AddComponent<Kiln::Canvas>();
            JoystickTuning tuning;
            // The radius is given in canvas units, while touches and knob positions are in screen
            // pixels; the two agree only at scale 1.
            tuning.maxTouchShift = radius;
            input = &BuildJoystick(*canvas, tuning);
            // A button in the lower-left corner: 200 x 200 pixels from (0, 0) at scale 1.
            Kiln::GameObject& button = Make("Button", &canvas->Object());
            Kiln::UiRect& rect = button.AddComponent<Kiln::UiRect>();
            // With anchor and pivot both at zero the rectangle grows up and right from the canvas
            // corner, so the button covers the corner points the tests press.
            rect.SetAnchor({ 0.0f, 0.0f });
            rect.SetPivot({ 0.0f, 0.0f });
            rect.SetSize({ 200.0f, 200.0f });
            button.AddComponent<Kiln::Image>();
            reader = &Make("Mover").AddComponent<JoystickReader>();
            reader->input = input;
        });
        // One frame passes with no finger down, so each test starts from an idle joystick.
        RunFrames(1);
    }

    bool PadShown() const
    {
        return input->TouchPadStick()->Object().ActiveSelf() && input->TouchPadCircle()->Object().ActiveSelf();
    }
    // Screen pixels, the same space as the injected touches, so the tests can compare the two
    // directly.
    Kiln::Vector2 KnobAt() const { return input->TouchPadStick()->Rect()->ScreenPosition(); }
    Kiln::Vector2 RingAt() const { return input->TouchPadCircle()->Rect()->ScreenPosition(); }

    Kiln::Canvas* canvas = nullptr;
    TouchInput* input = nullptr;
    JoystickReader* reader = nullptr;
    Kiln::Testing::TouchScript touch { engine };
};

TEST_F(TouchInputTest, FollowsEachPhaseOfATouch)
{
    Build();
    EXPECT_FALSE(PadShown()) << "hidden until a finger goes down";
    const Kiln::Vector2 start { 500.0f, 800.0f };

    struct Step {
        const char* what;
        Kiln::TouchPhase phase;
        Kiln::Vector2 at;
        Kiln::Vector3 direction;
        bool shown;
        Kiln::Vector2 knob;
    };
    // The rows are one continuous touch: each starts from the state the row before left, so their
    // order matters. In the diagonal row the finger is about 424 px from the start, beyond the
    // radius of 100, so the knob sits at 100 x 0.7071 = 70.71 px on each axis.
    const Step steps[] = {
        { "down: zero, ring and knob at the finger", Kiln::TouchPhase::Began, start, { 0, 0, 0 }, true, start },
        { "held on the start point: zero", Kiln::TouchPhase::Stationary, start, { 0, 0, 0 }, true, start },
        { "10 px up the screen: world forward", Kiln::TouchPhase::Moved, start + Kiln::Vector2 { 0, 10 }, { 0, 0, 1 },
            true, start + Kiln::Vector2 { 0, 10 } },
        { "500 px up: the same unit vector, knob on the radius", Kiln::TouchPhase::Moved,
            start + Kiln::Vector2 { 0, 500 }, { 0, 0, 1 }, true, start + Kiln::Vector2 { 0, 100 } },
        { "right: world x", Kiln::TouchPhase::Moved, start + Kiln::Vector2 { 40, 0 }, { 1, 0, 0 }, true,
            start + Kiln::Vector2 { 40, 0 } },
        { "exactly on the radius: knob on the ring", Kiln::TouchPhase::Moved, start + Kiln::Vector2 { -100, 0 },
            { -1, 0, 0 }, true, start + Kiln::Vector2 { -100, 0 } },
        { "diagonal far away: unit length", Kiln::TouchPhase::Moved, start + Kiln::Vector2 { 300, 300 },
            { 0.70710678f, 0, 0.70710678f }, true, start + Kiln::Vector2 { 70.710678f, 70.710678f } },
        { "lifted: zero and hidden in the same frame", Kiln::TouchPhase::Ended, start + Kiln::Vector2 { 300, 300 },
            { 0, 0, 0 }, false, start + Kiln::Vector2 { 70.710678f, 70.710678f } },
    };
    for (const Step& step : steps) {
        switch (step.phase) {
        case Kiln::TouchPhase::Began:
            touch.Begin(step.at);
            break;
        case Kiln::TouchPhase::Moved:
            touch.Move(step.at);
            break;
        case Kiln::TouchPhase::Ended:
            touch.End(step.at);
            break;
        // A held finger injects nothing; the engine itself has to report Stationary for it, which
        // the phase check below confirms.
        default:
            break;
        }
        touch.Frames(1);
        ASSERT_EQ(engine.Input().GetTouch(0).phase, step.phase) << step.what;
        ExpectVector(reader->last, step.direction, step.what);
        EXPECT_EQ(PadShown(), step.shown) << step.what;
        // The last row still expects the knob at its diagonal place: lifting hides it but does not
        // move it back.
        EXPECT_NEAR(glm::distance(KnobAt(), step.knob), 0.0f, 1e-2f) << step.what;
        // The ring is compared with the start point in each row, because it must stay there while
        // the knob follows the finger.
        EXPECT_NEAR(glm::distance(RingAt(), start), 0.0f, 1e-2f) << step.what;
    }
    touch.Frames(1);
    ExpectVector(reader->last, { 0, 0, 0 }, "no touch afterwards");
    EXPECT_EQ(input->FirstTouch(), start) << "the start point outlives its touch";
}

TEST_F(TouchInputTest, RadiusIsScaledByTheCanvas)
{
    // 1620 x 2880 is the reference layout at 1.5 pixels per canvas unit.
    Build(1620, 2880, 100.0f);
    // Both sides give the same factor, 1620 / 1080 = 2880 / 1920 = 1.5, so the result does not
    // depend on which one the canvas matches.
    ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(input->MaxTouchShift(), 150.0f);

    const Kiln::Vector2 start { 800.0f, 1400.0f };
    touch.Press(start);
    // 140 px lies between the unscaled radius of 100 and the scaled one of 150: a radius left in
    // canvas units would stop the knob at 100.
    touch.Move(start + Kiln::Vector2 { 140.0f, 0.0f });
    touch.Frames(1);
    EXPECT_NEAR(KnobAt().x - start.x, 140.0f, 1e-2f) << "inside the radius the knob is at the finger";
    touch.Move(start + Kiln::Vector2 { 600.0f, 0.0f });
    touch.Frames(1);
    EXPECT_NEAR(glm::distance(KnobAt(), start), 150.0f, 1e-2f);
    ExpectVector(reader->last, { 1, 0, 0 }, "still a unit vector");
}

TEST_F(TouchInputTest, ATouchThatBeganOverUiNeverSteersUntilItLifts)
{
    Build();
    const Kiln::Vector2 onButton { 100.0f, 100.0f };
    // No Frames call stands between the press and the checks below; they rely on Press running a
    // frame itself.
    touch.Press(onButton);
    EXPECT_EQ(IsOverUIChecker::LastResult().size(), 1u) << "the button, not the hidden joystick";
    EXPECT_EQ(IsOverUIChecker::LastPointerPosition(), onButton);
    EXPECT_TRUE(IsOverUIChecker::Check()) << "the running engine's pointer is on the button";
    EXPECT_FALSE(PadShown());
    ExpectVector(reader->last, { 0, 0, 0 }, "down on the button");

    // Slides off the button and far away, still down.
    for (int i = 1; i <= 10; ++i) {
        // The first move, to (160, 180), is still on the button; from the second, (220, 260), the
        // finger is off it, and the last reaches (700, 900).
        touch.Move(onButton + Kiln::Vector2 { 60.0f * static_cast<float>(i), 80.0f * static_cast<float>(i) });
        touch.Frames(1);
        ExpectVector(reader->last, { 0, 0, 0 }, "slid off the button");
        EXPECT_FALSE(PadShown()) << "slid off the button";
    }
    touch.Release(onButton + Kiln::Vector2 { 600.0f, 800.0f });
    ExpectVector(reader->last, { 0, 0, 0 }, "lifted");
    // Lets the lifted touch leave the engine before the next one begins.
    touch.Frames(1);

    // The next touch, away from the UI, steers as usual.
    touch.Press({ 600.0f, 900.0f });
    EXPECT_TRUE(PadShown());
    touch.Move({ 600.0f, 700.0f });
    touch.Frames(1);
    ExpectVector(reader->last, { 0, 0, -1 }, "a fresh touch off the UI");

    // A steering touch that passes over the button keeps steering.
    touch.Move({ 100.0f, 100.0f });
    touch.Frames(1);
    // From the start at (600, 900) the finger is (-500, -800) away, about 943 px, so x is -500 /
    // 943 = -0.53.
    EXPECT_LT(reader->last.x, -0.5f) << "steering is not interrupted by the UI";
}

TEST_F(TouchInputTest, OnlyTheFirstTouchSteers)
{
    Build();
    touch.Press({ 500.0f, 800.0f }, 0);
    touch.Move({ 500.0f, 900.0f }, 0);
    touch.Press({ 900.0f, 300.0f }, 1);
    touch.Move({ 500.0f, 900.0f }, 0);
    // The second finger moves left from its own start while the first is held straight up, so the
    // expected forward vector shows which one is read.
    touch.Move({ 100.0f, 300.0f }, 1);
    touch.Frames(1);
    ExpectVector(reader->last, { 0, 0, 1 }, "the second finger is ignored");

    // The first finger lifts: the second, whose beginning was never read, does not take over.
    touch.Release({ 500.0f, 900.0f }, 0);
    // Measured from the first finger's start point this is an offset of (400, -500), so a takeover
    // that kept the old start would show as a nonzero vector.
    touch.Move({ 900.0f, 300.0f }, 1);
    touch.Frames(1);
    // One finger is still down, so the zero below does not come from an empty touch list.
    ASSERT_EQ(engine.Input().TouchCount(), 1);
    ExpectVector(reader->last, { 0, 0, 0 }, "an unread touch does not steer");
    EXPECT_FALSE(PadShown());
}

TEST_F(TouchInputTest, TouchesTakenAwayByTheSystemLeaveNoDirection)
{
    Build();
    // The engine cancels every touch when the window loses focus or is minimised.
    touch.Press({ 500.0f, 800.0f });
    touch.Move({ 700.0f, 800.0f });
    touch.Frames(1);
    ExpectVector(reader->last, { 1, 0, 0 }, "steering");
    engine.Input().CancelAll();
    touch.Frames(1);
    ExpectVector(reader->last, { 0, 0, 0 }, "cancelled");
    // This differs from a lifted finger, which hides both images in the frame its end is read.
    EXPECT_TRUE(PadShown()) << "a cancelled touch leaves the joystick drawn";
    touch.Frames(3);
    ExpectVector(reader->last, { 0, 0, 0 }, "afterwards");

    // The same while the mover is not reading (the paramedic climbing into the car in that
    // frame): its next reading must not find the old direction.
    touch.Press({ 500.0f, 800.0f });
    touch.Move({ 500.0f, 600.0f });
    touch.Frames(1);
    ExpectVector(reader->last, { 0, 0, -1 }, "steering again");
    // While disabled, the reader keeps the backward vector from above, so the zero expected at the
    // end must come from a new reading.
    reader->SetEnabled(false);
    engine.Input().CancelAll();
    touch.Frames(2);
    // The cancelled touch has already left the engine, so the reader never sees its cancelled
    // phase and has to cope with finding no touch at all.
    EXPECT_EQ(engine.Input().TouchCount(), 0);
    reader->SetEnabled(true);
    touch.Frames(1);
    ExpectVector(reader->last, { 0, 0, 0 }, "the unread cancel left nothing behind");
    EXPECT_FALSE(input->IsSteering());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
