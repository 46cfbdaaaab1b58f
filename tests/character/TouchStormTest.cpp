// The joystick under storms of bad touch input: its direction is always zero or a unit vector,
// a touch that went down over UI never steers whatever follows, and once every finger lifts
// nothing steers and the joystick is not left drawn. Then the same storms on the real game scene.
#include "support/TouchStorm.h"
#include "character/CharacterMovement.h"
#include "character/TouchInput.h"
#include "city/GameScenes.h"
#include "city/screens/JoystickBuilder.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"

#include "input/Input.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <random>
#include <string>

namespace Orv::Wardhopper::Testing {
namespace {

using Kiln::Testing::BadCoordinate;
using Kiln::Testing::Inject;
using Kiln::Testing::Pick;
using Kiln::Testing::StormTouch;
using Kiln::Testing::TouchStorm;
using Kiln::Testing::Uniform;

// Points anywhere, bad ones among them; `uiBox` > 0 keeps every begin inside the lower-left box
// of that many pixels (a button), while moves and the rest go anywhere.
TouchStorm MakeStorm(const char* name, int frames, int events, float uiBox, int fingersFrom, int fingersTo)
{
    return { name, frames, events, [=](std::mt19937& rng, StormTouch& t) {
                t.step = Kiln::Testing::AnyStep(rng);
                t.finger = Pick(rng, fingersFrom, fingersTo);
                t.at = { Uniform(rng, 0.0f, 540.0f), Uniform(rng, 0.0f, 960.0f) };
                if (Pick(rng, 0, 4) == 0)
                    t.at = { BadCoordinate(rng), BadCoordinate(rng) };
                if (t.step == StormTouch::Step::Begin && uiBox > 0.0f)
                    t.at = { Uniform(rng, 1.0f, uiBox - 1.0f), Uniform(rng, 1.0f, uiBox - 1.0f) };
            } };
}

// Reads the joystick once a frame, as a mover does.
class JoystickReader : public Kiln::Component {
public:
    TouchInput* input = nullptr;
    Kiln::Vector3 last { 0.0f };
    bool everSteered = false;
    bool badLength = false;
    void Update() override
    {
        last = input->GetDeltaInputVector();
        const float length = glm::length(last);
        everSteered = everSteered || length > 0.0f;
        badLength = badLength || !(length == 0.0f || std::fabs(length - 1.0f) < 1e-4f);
    }
};

class TouchInputStormTest : public Kiln::Testing::EngineFixture {
protected:
    // The button is 200 canvas units square; the canvas lays out 1080 x 1920, so on this 540 x
    // 960 screen it covers 100 pixels from the lower-left corner.
    static constexpr float ButtonUnits = 200.0f;
    static constexpr float ButtonSize = 100.0f;

    TouchInputStormTest()
    {
        engine.Render().SetScreenSize(540, 960);
        scene->Build([&] {
            Kiln::Canvas& canvas = Make("Canvas").AddComponent<Kiln::Canvas>();
            joystick = &BuildJoystick(canvas);
            Kiln::GameObject& button = Make("Button", &canvas.Object());
            Kiln::UiRect& rect = button.AddComponent<Kiln::UiRect>();
            rect.SetAnchor({ 0.0f, 0.0f });
            rect.SetPivot({ 0.0f, 0.0f });
            rect.SetSize({ ButtonUnits, ButtonUnits });
            buttonRect = &rect;
            button.AddComponent<Kiln::Image>();
            reader = &Make("Mover").AddComponent<JoystickReader>();
            reader->input = joystick;
        });
        RunFrames(1);
    }

    void Run(const TouchStorm& storm, unsigned seed)
    {
        storm.Play(
            seed, [&](const StormTouch& t, int) { Inject(engine.Input(), t); },
            [&](int) {
                RunFrames(1);
                return true;
            });
    }

    // Every finger the storms use lifts, then a few frames pass.
    void LiftEveryFinger()
    {
        for (int finger = -2; finger <= 20; ++finger)
            engine.Input().InjectEnd(finger, { 300.0f, 500.0f });
        RunFrames(15);
    }

    bool PadShown() const
    {
        return joystick->TouchPadStick()->Object().ActiveSelf() || joystick->TouchPadCircle()->Object().ActiveSelf();
    }

    TouchInput* joystick = nullptr;
    JoystickReader* reader = nullptr;
    Kiln::UiRect* buttonRect = nullptr;
};

TEST_F(TouchInputStormTest, StormsNeverBreakTheDirectionNorLeaveItSteering)
{
    const TouchStorm storms[] = {
        MakeStorm("bad points, four fingers", 60, 30, 0.0f, 0, 3),
        MakeStorm("eleven and more fingers", 60, 60, 0.0f, 0, 15),
        MakeStorm("thousands of events a frame", 20, 4000, 0.0f, -1, 19),
    };
    for (const TouchStorm& storm : storms) {
        for (unsigned seed : { 11u, 12u }) {
            SCOPED_TRACE(std::string(storm.name) + ", seed " + std::to_string(seed));
            Run(storm, seed);
            EXPECT_FALSE(reader->badLength) << "a direction neither zero nor of unit length";
            LiftEveryFinger();
            EXPECT_EQ(engine.Input().TouchCount(), 0);
            EXPECT_EQ(reader->last, Kiln::Vector3(0.0f)) << "still steering with no finger down";
            EXPECT_FALSE(joystick->IsSteering());
            reader->badLength = false;
        }
    }
}

TEST_F(TouchInputStormTest, ATouchThatWentDownOverUiNeverSteersWhateverFollows)
{
    // Every begin lands on the button; moves, second begins, ends and cancels go anywhere.
    const TouchStorm storms[] = {
        MakeStorm("begins on the button, bad points", 60, 30, ButtonSize, 0, 3),
        MakeStorm("begins on the button, many fingers", 60, 60, ButtonSize, 0, 15),
        MakeStorm("begins on the button, a flood", 20, 4000, ButtonSize, -1, 19),
    };
    const Kiln::ScreenRect button = buttonRect->ScreenRectangle();
    ASSERT_NEAR(button.max.x, ButtonSize, 0.5f);
    ASSERT_NEAR(button.max.y, ButtonSize, 0.5f);
    for (const TouchStorm& storm : storms) {
        SCOPED_TRACE(storm.name);
        Run(storm, 5);
        EXPECT_FALSE(reader->everSteered);
        EXPECT_FALSE(PadShown()) << "the joystick was drawn for a touch on a button";
        LiftEveryFinger();
    }

    // Finger id -1, which is also the id of "no touch": going down on the button and sliding off.
    Kiln::Testing::TouchScript touch { engine };
    touch.Press({ 40.0f, 40.0f }, -1);
    for (int i = 1; i <= 10; ++i) {
        touch.Move({ 50.0f + 40.0f * static_cast<float>(i), 300.0f }, -1);
        touch.Frames(1);
    }
    EXPECT_FALSE(reader->everSteered) << "finger -1 steered after going down on the button";
    touch.Release({ 450.0f, 300.0f }, -1);
}

// A steering touch that vanishes while no mover reads (the paramedic getting into the car that
// frame) leaves no joystick drawn with no finger under it.
TEST_F(TouchInputStormTest, ASteeringTouchEndedUnreadHidesTheJoystick)
{
    Kiln::Testing::TouchScript touch { engine };
    touch.Press({ 300.0f, 500.0f });
    touch.Move({ 400.0f, 500.0f });
    touch.Frames(1);
    ASSERT_TRUE(joystick->IsSteering());
    ASSERT_TRUE(PadShown());
    reader->SetEnabled(false);
    touch.End({ 400.0f, 500.0f });
    touch.Frames(3);
    reader->SetEnabled(true);
    touch.Frames(1);
    EXPECT_EQ(reader->last, Kiln::Vector3(0.0f));
    EXPECT_FALSE(joystick->IsSteering());
    EXPECT_FALSE(PadShown());
}

// The same storms on the game itself: the shipped city, the shell's buttons, the paramedic.
class TouchInputGameSceneStormTest : public Kiln::Testing::EngineFixture {
protected:
    TouchInputGameSceneStormTest()
    {
        UseShippedCity(context);
        settings.SetInt("IsTutorialComplete", 1);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }
};

TEST_F(TouchInputGameSceneStormTest, TheGameSurvivesAStormAndStandsStillOnceEveryFingerLifts)
{
    Harrowmint::GameWindow* game = nullptr;
    for (int frame = 0; frame < 600 && !game; ++frame) {
        RunFrames(1);
        game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
        if (game && !(game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()))
            game = nullptr;
    }
    ASSERT_NE(game, nullptr) << "the game screen never came up";
    Kiln::Testing::TouchScript touch { engine };
    touch.Tap({ 270.0f, 300.0f });
    RunFrames(5);

    auto* walker = engine.Scenes().FindObjectOfType<CharacterMovement>();
    auto* joystick = engine.Scenes().FindObjectOfType<TouchInput>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(joystick, nullptr);

    // The scene is live: a drag walks the paramedic.
    const Kiln::Vector3 start = walker->Object().Transform().Position();
    touch.Drag({ 270.0f, 500.0f }, { 370.0f, 500.0f }, 40);
    const Kiln::Vector3 walked = walker->Object().Transform().Position();
    ASSERT_GT(glm::length(Kiln::Vector3(walked.x - start.x, 0.0f, walked.z - start.z)), 1.0f);

    MakeStorm("game storm", 90, 2000, 0.0f, -1, 14)
        .Play(
            99, [&](const StormTouch& t, int) { Inject(engine.Input(), t); },
            [&](int frame) {
                if (frame % 30 == 29)
                    engine.Input().CancelAll();
                RunFrames(1);
                const Kiln::Vector3 p = walker->Object().Transform().Position();
                const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                EXPECT_TRUE(finite) << "frame " << frame;
                return finite;
            });
    ASSERT_FALSE(HasFailure()) << "the paramedic left the world of numbers";
    for (int finger = -1; finger <= 14; ++finger)
        engine.Input().InjectEnd(finger, { 270.0f, 500.0f });
    RunFrames(30);
    EXPECT_EQ(engine.Input().TouchCount(), 0);
    EXPECT_FALSE(joystick->IsSteering());
    // Nobody touches the screen: the paramedic stays where it is.
    const Kiln::Vector3 before = walker->Object().Transform().Position();
    RunFrames(60);
    const Kiln::Vector3 after = walker->Object().Transform().Position();
    EXPECT_LT(glm::length(Kiln::Vector3(after.x - before.x, 0.0f, after.z - before.z)), 0.05f)
        << "the paramedic walks with no finger down";
    EXPECT_TRUE(game->IsShown());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
