// Button click routing through injected touches: down, up, exit and click, interactable switches,
// groups that let taps through, and several fingers at once.
#include "platform/ui/UiFixture.h"

#include "input/Input.h"
#include "ui/CanvasGroup.h"
#include "ui/TextLabel.h"

namespace Kiln::Testing {
namespace {

// Writes every button event it hears, in order.
struct ButtonJournal {
    std::vector<std::string> events;
    // Each handler captures this, so the journal has to stay at one address and outlive any event
    // the button can still raise. All four go into one list, so a test can check the order across
    // event kinds and not just the counts.
    void Watch(Button& b)
    {
        b.OnPointerDown.Subscribe([this] { events.push_back("down"); });
        b.OnPointerExit.Subscribe([this] { events.push_back("exit"); });
        b.OnPointerUp.Subscribe([this] { events.push_back("up"); });
        b.OnClick.Subscribe([this] { events.push_back("click"); });
    }
};

// The name becomes the test suite's name, and from here on it hides the engine's class, which is
// why the tests write Kiln::Button. The journal above is declared before this line, so its plain
// Button still means the engine's.
class Button : public UiFixture { };

TEST_F(Button, TapOnButtonRaisesDownUpAndClick)
{
    Canvas& canvas = MakeCanvas();
    Kiln::Button& button = MakeButton("Play", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal journal;
    journal.Watch(button);

    // At scale 0.5 the 200 x 100 unit button covers 100 x 50 pixels round the screen centre: x 220
    // to 320, y 455 to 505.
    touch.Press({ 270.0f, 480.0f });
    EXPECT_EQ(journal.events, (Events { "down" }));
    EXPECT_TRUE(button.IsPressed());
    touch.Frames(3);
    // The release point differs from the press point but is still inside the button, so a click
    // needs the same button and not the same pixel. The exact list below also proves that three
    // held frames add no events.
    touch.Release({ 300.0f, 470.0f });
    EXPECT_EQ(journal.events, (Events { "down", "up", "click" }));
    EXPECT_FALSE(button.IsPressed());

    // Outside the button: nothing at all.
    journal.events.clear();
    touch.Tap({ 10.0f, 10.0f });
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(Button, PressThatSlidesOffDoesNotClickButSlidingBackDoes)
{
    Canvas& canvas = MakeCanvas();
    Kiln::Button& button = MakeButton("Buy", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal journal;
    journal.Watch(button);

    // y 700 is far above the button's top edge at 505. The exit comes during the slide, and the
    // button still hears the release although the finger is no longer over it.
    touch.Drag({ 270.0f, 480.0f }, { 270.0f, 700.0f }, 5);
    EXPECT_EQ(journal.events, (Events { "down", "exit", "up" }));

    journal.events.clear();
    touch.Press({ 270.0f, 480.0f });
    touch.Move({ 270.0f, 700.0f });
    // A frame runs between the two moves so that the finger is seen outside before it comes back.
    touch.Frames(1);
    touch.Move({ 280.0f, 490.0f });
    touch.Frames(1);
    touch.Release({ 280.0f, 490.0f });
    // Coming back raises no second down; the press from before the exit still counts, so the
    // release clicks.
    EXPECT_EQ(journal.events, (Events { "down", "exit", "up", "click" }));

    // A touch that went down elsewhere and slides onto the button does not click it.
    journal.events.clear();
    touch.Drag({ 10.0f, 10.0f }, { 270.0f, 480.0f }, 3);
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(Button, NonInteractableButtonsGetNoPressOrClick)
{
    Canvas& canvas = MakeCanvas();
    GameObject& window = Make("Window", &canvas.Object());
    CanvasGroup& group = window.AddComponent<CanvasGroup>();
    Kiln::Button& button = MakeButton("Ok", window, { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal journal;
    journal.Watch(button);
    const Vector2 centre { 270.0f, 480.0f };

    button.SetInteractable(false);
    touch.Tap(centre);
    EXPECT_TRUE(journal.events.empty());

    button.SetInteractable(true);
    // The button's own switch is on again here, so only the group above it can make IsInteractable
    // false.
    group.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    touch.Tap(centre);
    EXPECT_TRUE(journal.events.empty());

    // Made non-interactable while held: the release is heard, the click is not.
    group.SetInteractable(true);
    touch.Press(centre);
    // The press has already been taken, so switching off now must not swallow the up that pairs
    // with its down.
    button.SetInteractable(false);
    touch.Release(centre);
    EXPECT_EQ(journal.events, (Events { "down", "up" }));
}

TEST_F(Button, GroupThatDoesNotCatchHitsHidesButtonsAndLetsTheTapThrough)
{
    Canvas& canvas = MakeCanvas();
    Kiln::Button& under = MakeButton("Under", canvas.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    GameObject& popup = Make("Popup", &canvas.Object());
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    // Made after the other button, so it is drawn on top. Its 100 x 50 pixels lie wholly inside
    // the 150 x 150 of the one below, and the centre is over both.
    Kiln::Button& over = MakeButton("Over", popup, { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal overJournal, underJournal;
    overJournal.Watch(over);
    underJournal.Watch(under);
    const Vector2 centre { 270.0f, 480.0f };

    touch.Tap(centre);
    EXPECT_EQ(overJournal.events, (Events { "down", "up", "click" }));
    EXPECT_TRUE(underJournal.events.empty());

    overJournal.events.clear();
    // The popup stays active and only stops catching hits, so the same tap now reaches the button
    // underneath.
    group.SetBlocksRaycasts(false);
    touch.Tap(centre);
    EXPECT_TRUE(overJournal.events.empty());
    EXPECT_EQ(underJournal.events, (Events { "down", "up", "click" }));
}

TEST_F(Button, TopmostElementTakesThePressAndLabelsCountAsTheirButton)
{
    Canvas& canvas = MakeCanvas();
    Kiln::Button& button = MakeButton("Settings", canvas.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    ButtonJournal journal;
    journal.Watch(button);

    // A label that catches hits, inside the button: the press bubbles up to the button.
    GameObject& labelObject = Make("Label", &button.Object());
    labelObject.AddComponent<UiRect>().SetSize({ 100.0f, 50.0f });
    labelObject.AddComponent<TextLabel>().SetRaycastTarget(true);
    touch.Tap({ 270.0f, 480.0f });
    EXPECT_EQ(journal.events, (Events { "down", "up", "click" }));

    // A plain panel drawn over the button shields it.
    journal.events.clear();
    // 600 units are 300 pixels, which covers the 150 pixel button completely. The panel is the
    // button's sibling, not its child, so a press on it has no button to bubble up to.
    MakeImage("Shield", canvas.Object(), { 0.0f, 0.0f }, { 600.0f, 600.0f });
    touch.Tap({ 270.0f, 480.0f });
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(Button, CancelledTouchReleasesWithoutClickAndSwitchedOffButtonForgetsItsPress)
{
    Canvas& canvas = MakeCanvas();
    Kiln::Button& button = MakeButton("B", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 200.0f });
    ButtonJournal journal;
    journal.Watch(button);
    const Vector2 centre { 270.0f, 480.0f };

    touch.Press(centre);
    // The finger is never lifted by the script; the cancel alone has to end the press, and the
    // frames after it let the events arrive.
    engine.Input().CancelAll();
    touch.Frames(2);
    EXPECT_EQ(journal.events, (Events { "down", "up" }));

    journal.events.clear();
    touch.Press(centre);
    // Switching the object off drops the press silently, with no up. Switching it back on does not
    // restore it, so the later release finds nothing to finish and the journal keeps only the
    // down.
    button.Object().SetActive(false);
    EXPECT_FALSE(button.IsPressed());
    button.Object().SetActive(true);
    touch.Release(centre);
    EXPECT_EQ(journal.events, (Events { "down" }));
}

TEST_F(Button, TwoFingersPressTwoButtonsIndependently)
{
    Canvas& canvas = MakeCanvas();
    // 300 units are 150 pixels, so the centres lie at x 120 and 420 and the two 100 pixel squares
    // do not overlap.
    Kiln::Button& left = MakeButton("L", canvas.Object(), { -300.0f, 0.0f }, { 200.0f, 200.0f });
    Kiln::Button& right = MakeButton("R", canvas.Object(), { 300.0f, 0.0f }, { 200.0f, 200.0f });
    int leftClicks = 0, rightClicks = 0;
    left.OnClick.Subscribe([&] { ++leftClicks; });
    right.OnClick.Subscribe([&] { ++rightClicks; });

    touch.Begin({ 120.0f, 480.0f }, 0);
    touch.Begin({ 420.0f, 480.0f }, 1);
    touch.Frames(1);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_TRUE(right.IsPressed());
    touch.Move({ 120.0f, 900.0f }, 0); // slides off
    touch.Frames(1);
    // Both fingers lift before the same frame runs, so each release must be matched to its own
    // finger's press: finger 0 ended outside, finger 1 never moved.
    touch.End({ 120.0f, 900.0f }, 0);
    touch.End({ 420.0f, 480.0f }, 1);
    touch.Frames(1);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 1);
}

} // namespace
} // namespace Kiln::Testing
