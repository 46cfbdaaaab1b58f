// Canvas scale, rectangle layout, drawing order and alpha, the hit test, and button click routing
// through injected touches.
#include "support/EngineFixture.h"
#include "support/TouchScript.h"

#include "input/Input.h"
#include "render/DrawList.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

// Compares each axis on its own within 0.001, so a failure tells which coordinate is off.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 540 x 960 screen: exactly half the reference layout, so canvas units are half a pixel.
class UiFixture : public EngineFixture {
protected:
    // The size is set before a test body creates its canvas, so the pixel numbers in the tests
    // rest on a scale of 0.5 unless they change the screen.
    UiFixture() { engine.Render().SetScreenSize(540, 960); }

    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0)
    {
        Canvas& canvas = Make(name).AddComponent<Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    // An image of `size` canvas units whose centre sits `offset` units from the parent's centre.
    Image& MakeImage(const std::string& name, GameObject& parent, Vector2 offset, Vector2 size)
    {
        // The offset is measured from the parent's centre only while the anchor keeps its default.
        // Tests that call SetAnchor afterwards keep the offset but measure it from the new anchor.
        GameObject& o = Make(name, &parent);
        UiRect& rect = o.AddComponent<UiRect>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(offset);
        return o.AddComponent<Image>();
    }

    // The button shares its object with an image, which gives it a rectangle and a graphic for the
    // hit test to find.
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 offset, Vector2 size)
    {
        Image& image = MakeImage(name, parent, offset, size);
        return image.Object().AddComponent<Button>();
    }

    // Collects a fresh list on each call, so changes made since the previous call are seen. The
    // order of the quads is the drawing order.
    std::vector<UiQuad> Draw()
    {
        DrawList list;
        engine.Render().Collect(list);
        return list.ui;
    }

    // Turns the hit list into object names in the order given, topmost first, so tests can compare
    // whole lists.
    std::vector<std::string> HitNames(Vector2 point)
    {
        std::vector<UiGraphic*> hits;
        engine.Ui().RaycastAll(point, hits);
        std::vector<std::string> names;
        for (UiGraphic* g : hits)
            names.push_back(g->Object().Name());
        return names;
    }

    // Built after the base class, whose engine it drives.
    TouchScript touch { engine };
};

// Writes every button event it hears, in order.
struct ButtonJournal {
    std::vector<std::string> events;
    // The handlers capture this journal's address, so it must stay in place and alive for as long
    // as the button may raise events.
    void Watch(Button& b)
    {
        b.OnPointerDown.Subscribe([this] { events.push_back("down"); });
        b.OnPointerExit.Subscribe([this] { events.push_back("exit"); });
        b.OnPointerUp.Subscribe([this] { events.push_back("up"); });
        b.OnClick.Subscribe([this] { events.push_back("click"); });
    }
};

using Events = std::vector<std::string>;

// These fixtures add nothing of their own; they group the tests under separate suite names.
class CanvasTest : public UiFixture { };
class UiRectTest : public UiFixture { };
class UiSystemTest : public UiFixture { };
class ImageTest : public UiFixture { };
class ButtonTest : public UiFixture { };

TEST_F(CanvasTest, CanvasScaleFactorFitsTheReferenceLayoutToTheScreen)
{
    Canvas& canvas = MakeCanvas();
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // Against the 1080 x 1920 reference, match 0 uses the width ratio and match 1 the height
    // ratio. Values between them blend as width ratio^(1 - match) x height ratio^match. At 2160 x
    // 960 the ratios are 2 and 0.5, and match 0.5 gives 1, where a plain average would give 1.25.
    const Case cases[] = {
        { 540, 960, 0.5f, 0.5f },
        { 1080, 1920, 0.5f, 1.0f },
        { 1440, 2560, 0.0f, 4.0f / 3.0f },
        { 2160, 1920, 0.0f, 2.0f },
        { 2160, 1920, 1.0f, 1.0f },
        { 2160, 960, 0.5f, 1.0f },
        { 1280, 720, 1.0f, 0.375f },
    };
    for (const Case& c : cases) {
        engine.Render().SetScreenSize(c.width, c.height);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
        // The canvas size in units times the scale must cover the screen. At 1280 x 720 with match
        // 1 that is about 3413.3 units x 0.375 = 1280 pixels.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), static_cast<float>(c.width), 1e-2f);
    }
}

TEST_F(UiRectTest, RectanglesFollowAnchorsPivotsAndTheAccumulatedScale)
{
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage("Panel", canvas.Object(), { 100.0f, 0.0f }, { 200.0f, 100.0f });
    // Centre of the screen (270, 480) plus 100 units = 50 px; 200 x 100 units = 100 x 50 px.
    ExpectNear(panel.Rect()->ScreenPosition(), { 320.0f, 480.0f });
    // Half of 100 x 50 pixels on each side of (320, 480) gives 270 to 370 across and 455 to 505
    // up. Y grows upwards.
    ExpectNear(panel.Rect()->ScreenRectangle().min, { 270.0f, 455.0f });
    ExpectNear(panel.Rect()->ScreenRectangle().max, { 370.0f, 505.0f });

    // A child pinned to the panel's top-right corner by its own top-right pivot.
    Image& corner = MakeImage("Corner", panel.Object(), { 0.0f, 0.0f }, { 20.0f, 20.0f });
    // The anchor picks the point on the parent and the pivot the point on the child that is laid
    // there. Both are the top-right corner, so the maximums coincide, and 20 units reach 10 pixels
    // inwards.
    corner.Rect()->SetAnchor({ 1.0f, 1.0f });
    corner.Rect()->SetPivot({ 1.0f, 1.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().max, { 370.0f, 505.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().min, { 360.0f, 495.0f });

    // Stretched to the panel less 10 units on every side.
    Image& inset = MakeImage("Inset", panel.Object(), { 0.0f, 0.0f }, { -20.0f, -20.0f });
    // When stretched, the size is added to the parent's: 200 - 20 by 100 - 20 units is 180 x 80,
    // or 90 x 40 pixels about the same centre.
    inset.Rect()->SetStretch();
    ExpectNear(inset.Rect()->ScreenRectangle().min, { 275.0f, 460.0f });
    ExpectNear(inset.Rect()->ScreenRectangle().max, { 365.0f, 500.0f });

    // Scaling the panel's transform scales it about its pivot, children included.
    panel.Transform().SetLocalScale({ 2.0f, 2.0f, 1.0f });
    // The pivot stays at (320, 480) while the half sizes double to 100 and 50 pixels. The corner
    // child grows to 20 pixels and remains in the panel's corner.
    ExpectNear(panel.Rect()->ScreenRectangle().min, { 220.0f, 430.0f });
    ExpectNear(panel.Rect()->ScreenRectangle().max, { 420.0f, 530.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().min, { 400.0f, 510.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().max, { 420.0f, 530.0f });

    // World positions are pixels: moving the transform moves the element, and the anchored
    // position reads the move back.
    panel.Transform().SetPosition({ 270.0f, 580.0f, 0.0f });
    ExpectNear(panel.Rect()->ScreenPosition(), { 270.0f, 580.0f });
    // The new position is 100 pixels above the screen centre, which is 200 units at scale 0.5. The
    // panel's own scale of 2 plays no part, as the offset is measured in the parent's units.
    ExpectNear(panel.Rect()->AnchoredPosition(), { 0.0f, 200.0f });
}

TEST_F(UiRectTest, WorldPositionsAreScreenPixelsAndAnchorsFollowTheScreenSize)
{
    Canvas& canvas = MakeCanvas();
    Image& corner = MakeImage("Corner", canvas.Object(), { -50.0f, -50.0f }, { 100.0f, 100.0f });
    corner.Rect()->SetAnchor({ 1.0f, 1.0f });
    Image& coin = MakeImage("Coin", canvas.Object(), { 0.0f, 0.0f }, { 40.0f, 40.0f });
    // The slot has no offset and sits at the centre of the corner element, so both share one
    // screen position. The resize checks below rely on this.
    Image& slot = MakeImage("Slot", corner.Object(), { 0.0f, 0.0f }, { 20.0f, 20.0f });

    // 50 units in from the top-right corner of a 540 x 960 screen: 25 px.
    ExpectNear(corner.Rect()->ScreenPosition(), { 515.0f, 935.0f });
    const Vector3 world = slot.Transform().Position();
    ExpectNear({ world.x, world.y }, slot.Rect()->ScreenPosition(), "world is pixels");

    // A coin flying to the slot's world position lands on it.
    Tweens::Move(coin.Transform(), slot.Transform().Position(), 0.3f);
    // Runs longer than the 0.3 second tween, so the coin has arrived when it is checked.
    RunSeconds(0.4f);
    ExpectNear(coin.Rect()->ScreenPosition(), slot.Rect()->ScreenPosition(), "coin on the slot");

    // A square screen (scale 0.75, 1440 units a side): the corner element stays 50 units from
    // the corner, and the game reads the new world position after one frame, drawn or not.
    engine.Render().SetScreenSize(1080, 1080);
    RunFrames(1);
    // The transform is read before any rectangle is asked for its position, so the value must have
    // been refreshed by the frame itself. The corner is 50 x 0.75 = 37.5 pixels in from 1080,
    // hence 1042.5.
    const Vector3 moved = slot.Transform().Position();
    ExpectNear(corner.Rect()->ScreenPosition(), { 1042.5f, 1042.5f });
    ExpectNear({ moved.x, moved.y }, { 1042.5f, 1042.5f }, "world after resize");
}

TEST_F(UiRectTest, SetScreenPositionPutsThePivotOnThePixel)
{
    Canvas& canvas = MakeCanvas();
    Image& parent = MakeImage("Parent", canvas.Object(), { -300.0f, 400.0f }, { 400.0f, 400.0f });
    // Uneven scaling makes the conversion differ per axis. The parent covers 300 x 100 pixels
    // around (120, 680), so the marker's anchor lies at (-30, 730). For target (10, 20) the pixel
    // offset (40, -710) is divided by 0.75 and 0.25, giving about (53.3, -2840) units.
    parent.Transform().SetLocalScale({ 1.5f, 0.5f, 1.0f });
    Image& marker = MakeImage("Marker", parent.Object(), { 0.0f, 0.0f }, { 50.0f, 50.0f });
    marker.Rect()->SetAnchor({ 0.0f, 1.0f });
    marker.Rect()->SetPivot({ 0.5f, 0.0f });

    // The last target lies below the screen, so positions must not be clamped to it.
    for (Vector2 target : { Vector2 { 10.0f, 20.0f }, Vector2 { 530.0f, 950.0f }, Vector2 { 270.0f, -40.0f } }) {
        marker.Rect()->SetScreenPosition(target);
        ExpectNear(marker.Rect()->ScreenPosition(), target);
    }
    // A parent scaled to nothing cannot place a child on one axis; the other still works.
    parent.Transform().SetLocalScale({ 0.0f, 1.0f, 1.0f });
    marker.Rect()->SetScreenPosition({ 100.0f, 300.0f });
    // Only y is checked: with an x scale of zero, no local offset could move the child sideways.
    EXPECT_NEAR(marker.Rect()->ScreenPosition().y, 300.0f, 1e-3f);
}

TEST_F(UiSystemTest, CanvasesDrawInSortOrderElementsInHierarchyOrderWithGroupAlpha)
{
    Canvas& top = MakeCanvas("Top", 5);
    // Created second but with the lower sort order, so its elements must come first in the list.
    Canvas& bottom = MakeCanvas("Bottom", -1);
    Image& a = MakeImage("A", top.Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    Image& b = MakeImage("B", bottom.Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    Image& b2 = MakeImage("B2", b.Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    a.SetColor({ 1.0f, 0.0f, 0.0f, 1.0f });
    b.SetColor({ 0.0f, 1.0f, 0.0f, 1.0f });
    b2.SetColor({ 0.0f, 0.0f, 1.0f, 0.8f });
    b2.SetShape(UiShape::Circle);
    b2.SetRadialFill(true);
    b2.SetFillAmount(0.25f);

    bottom.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // Group alphas multiply down the tree: B gets 1 x 0.5 x 0.5 = 0.25 and its child B2 gets 0.8 x
    // 0.25 = 0.2.
    b.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);

    std::vector<UiQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    // Each image has its own pure colour, so the channel tells which quad this is: green for B,
    // blue for B2 and red for A.
    EXPECT_EQ(quads[0].color.g, 1.0f);
    EXPECT_NEAR(quads[0].color.a, 0.25f, 1e-6f);
    EXPECT_EQ(quads[1].color.b, 1.0f);
    EXPECT_NEAR(quads[1].color.a, 0.2f, 1e-6f);
    EXPECT_EQ(quads[1].shape, UiShape::Circle);
    EXPECT_TRUE(quads[1].radialFill);
    EXPECT_FLOAT_EQ(quads[1].fill, 0.25f);
    EXPECT_EQ(quads[2].color.r, 1.0f);

    // Reordering takes effect at once; switched-off objects, graphics and canvases draw nothing.
    bottom.SetSortOrder(10);
    // Order 10 now exceeds the other canvas's 5, so the red quad moves from last to first.
    quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color.r, 1.0f);

    b2.Object().SetActive(false);
    a.SetEnabled(false);
    // B2 is inactive and A disabled, which leaves B alone. Switching off its canvas then removes
    // that one too.
    EXPECT_EQ(Draw().size(), 1u);
    bottom.SetEnabled(false);
    EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(ImageTest, ClampsItsFillAmount)
{
    Image& image = MakeImage("I", MakeCanvas().Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    // NaN compares false with both limits, so a plain clamp would let it through; here it must
    // become 0. The value within range must come back unchanged.
    for (auto [in, out] : { std::pair { -1.0f, 0.0f }, { 0.4f, 0.4f }, { 2.5f, 1.0f }, { std::nanf(""), 0.0f } }) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.FillAmount(), out) << in;
    }
}

TEST_F(UiSystemTest, HitTestListsElementsUnderThePointTopmostFirst)
{
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 1);
    Image& floor = MakeImage("Floor", back.Object(), { 0.0f, 0.0f }, { 400.0f, 400.0f });
    MakeImage("OnFloor", floor.Object(), { 0.0f, 0.0f }, { 100.0f, 100.0f });
    MakeImage("Later", back.Object(), { 0.0f, 0.0f }, { 200.0f, 200.0f });
    Image& glass = MakeImage("Glass", front.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    const Vector2 centre { 270.0f, 480.0f };

    // The reverse of the drawing order: the front canvas comes first, then the later sibling, then
    // the child, then its parent.
    EXPECT_EQ(HitNames(centre), (Events { "Glass", "Later", "OnFloor", "Floor" }));
    // The half widths are 200 units for Floor, 150 for Glass, 100 for Later and 50 for OnFloor, so
    // at 180 units just the first still reaches.
    EXPECT_EQ(HitNames({ 270.0f + 90.0f, 480.0f }), (Events { "Floor" })); // 180 units right: only the floor
    EXPECT_TRUE(engine.Ui().IsPointerOverUi(centre));
    // Floor, the largest element, covers pixels 170 to 370 by 380 to 580, so this point touches
    // nothing.
    EXPECT_FALSE(engine.Ui().IsPointerOverUi({ 5.0f, 5.0f }));

    // Alpha plays no part; the raycast-target switch, activity and the canvas switch do.
    glass.SetAlpha(0.0f);
    front.Object().AddComponent<CanvasGroup>().SetAlpha(0.0f);
    EXPECT_EQ(HitNames(centre).front(), "Glass");
    glass.SetRaycastTarget(false);
    EXPECT_EQ(HitNames(centre).front(), "Later");
    // Deactivating the floor takes its child OnFloor out of the hit test as well.
    floor.Object().SetActive(false);
    EXPECT_EQ(HitNames(centre), (Events { "Later" }));
    back.SetEnabled(false);
    EXPECT_TRUE(HitNames(centre).empty());
}

TEST_F(UiSystemTest, GroupThatDoesNotBlockRaycastsHidesItsSubtree)
{
    Canvas& canvas = MakeCanvas();
    MakeImage("Under", canvas.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    // Panel and Inner carry groups but no graphics, so they never appear in the hit list
    // themselves and affect just the image beneath them.
    GameObject& panel = Make("Panel", &canvas.Object());
    CanvasGroup& outer = panel.AddComponent<CanvasGroup>();
    GameObject& inner = Make("Inner", &panel);
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    MakeImage("Over", inner, { 0.0f, 0.0f }, { 100.0f, 100.0f });
    const Vector2 centre { 270.0f, 480.0f };

    EXPECT_EQ(HitNames(centre), (Events { "Over", "Under" }));
    outer.SetBlocksRaycasts(false); // nested groups combine: the inner one cannot undo it
    EXPECT_EQ(HitNames(centre), (Events { "Under" }));
    outer.SetBlocksRaycasts(true);
    // The inner group alone is enough to hide the image, even though the outer one blocks again.
    innerGroup.SetBlocksRaycasts(false);
    EXPECT_EQ(HitNames(centre), (Events { "Under" }));
    // A disabled group has no say.
    innerGroup.SetEnabled(false);
    EXPECT_EQ(HitNames(centre), (Events { "Over", "Under" }));
}

TEST_F(ButtonTest, TapOnButtonRaisesDownUpAndClick)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Play", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal journal;
    journal.Watch(button);

    touch.Press({ 270.0f, 480.0f });
    EXPECT_EQ(journal.events, (Events { "down" }));
    EXPECT_TRUE(button.IsPressed());
    touch.Frames(3);
    // The button covers pixels 220 to 320 by 455 to 505. The release point differs from the press
    // but is still inside, so it counts as a click.
    touch.Release({ 300.0f, 470.0f });
    EXPECT_EQ(journal.events, (Events { "down", "up", "click" }));
    EXPECT_FALSE(button.IsPressed());

    // Outside the button: nothing at all.
    journal.events.clear();
    touch.Tap({ 10.0f, 10.0f });
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(ButtonTest, PressThatSlidesOffDoesNotClickButSlidingBackDoes)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Buy", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal journal;
    journal.Watch(button);

    // The drag ends well above the button's top edge at 505. The button still hears the release,
    // because the press belongs to it, but gets no click.
    touch.Drag({ 270.0f, 480.0f }, { 270.0f, 700.0f }, 5);
    EXPECT_EQ(journal.events, (Events { "down", "exit", "up" }));

    journal.events.clear();
    touch.Press({ 270.0f, 480.0f });
    touch.Move({ 270.0f, 700.0f });
    // A frame runs after each move so the button sees the finger outside before it returns;
    // without it the exit would be missed.
    touch.Frames(1);
    touch.Move({ 280.0f, 490.0f });
    touch.Frames(1);
    touch.Release({ 280.0f, 490.0f });
    // Returning raises no second down event. Whether the release becomes a click depends on where
    // the finger is at that moment, not on having stayed inside.
    EXPECT_EQ(journal.events, (Events { "down", "exit", "up", "click" }));

    // A touch that went down elsewhere and slides onto the button does not click it.
    journal.events.clear();
    // A click needs the press to start on the button, so ending the drag over it raises nothing.
    touch.Drag({ 10.0f, 10.0f }, { 270.0f, 480.0f }, 3);
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(ButtonTest, NonInteractableButtonsGetNoPressOrClick)
{
    Canvas& canvas = MakeCanvas();
    GameObject& window = Make("Window", &canvas.Object());
    CanvasGroup& group = window.AddComponent<CanvasGroup>();
    Button& button = MakeButton("Ok", window, { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal journal;
    journal.Watch(button);
    const Vector2 centre { 270.0f, 480.0f };

    button.SetInteractable(false);
    touch.Tap(centre);
    EXPECT_TRUE(journal.events.empty());

    button.SetInteractable(true);
    group.SetInteractable(false);
    // The button's own switch is on again, so this result comes from its parent's group: both must
    // allow interaction.
    EXPECT_FALSE(button.IsInteractable());
    touch.Tap(centre);
    EXPECT_TRUE(journal.events.empty());

    // Made non-interactable while held: the release is heard, the click is not.
    group.SetInteractable(true);
    touch.Press(centre);
    button.SetInteractable(false);
    touch.Release(centre);
    // The press began while the button was interactable, so it is closed with an up event, while
    // the click is judged by the state at release.
    EXPECT_EQ(journal.events, (Events { "down", "up" }));
}

TEST_F(ButtonTest, GroupThatDoesNotCatchHitsHidesButtonsAndLetsTheTapThrough)
{
    Canvas& canvas = MakeCanvas();
    Button& under = MakeButton("Under", canvas.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    // Created after the first button, so the popup and its contents lie above it.
    GameObject& popup = Make("Popup", &canvas.Object());
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    Button& over = MakeButton("Over", popup, { 0.0f, 0.0f }, { 200.0f, 100.0f });
    ButtonJournal overJournal, underJournal;
    overJournal.Watch(over);
    underJournal.Watch(under);
    const Vector2 centre { 270.0f, 480.0f };

    touch.Tap(centre);
    EXPECT_EQ(overJournal.events, (Events { "down", "up", "click" }));
    // One tap goes to one button: the covered button hears nothing, not even the press.
    EXPECT_TRUE(underJournal.events.empty());

    overJournal.events.clear();
    group.SetBlocksRaycasts(false);
    touch.Tap(centre);
    EXPECT_TRUE(overJournal.events.empty());
    // The same tap now passes through the popup to the button beneath, although the upper one is
    // still drawn there.
    EXPECT_EQ(underJournal.events, (Events { "down", "up", "click" }));
}

TEST_F(ButtonTest, TopmostElementTakesThePressAndLabelsCountAsTheirButton)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Settings", canvas.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    ButtonJournal journal;
    journal.Watch(button);

    // A label that catches hits, inside the button: the press bubbles up to the button.
    GameObject& labelObject = Make("Label", &button.Object());
    labelObject.AddComponent<UiRect>().SetSize({ 100.0f, 50.0f });
    // The label is made a raycast target explicitly, so it becomes the topmost hit and the press
    // has to climb to its parent.
    labelObject.AddComponent<TextLabel>().SetRaycastTarget(true);
    touch.Tap({ 270.0f, 480.0f });
    EXPECT_EQ(journal.events, (Events { "down", "up", "click" }));

    // A plain panel drawn over the button shields it.
    journal.events.clear();
    // The shield is a sibling of the button, not a child. Neither it nor its ancestors carry a
    // button, so the press ends there and does not fall through to what lies beneath.
    MakeImage("Shield", canvas.Object(), { 0.0f, 0.0f }, { 600.0f, 600.0f });
    touch.Tap({ 270.0f, 480.0f });
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(ButtonTest, CancelledTouchReleasesWithoutClickAndSwitchedOffButtonForgetsItsPress)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("B", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 200.0f });
    ButtonJournal journal;
    journal.Watch(button);
    const Vector2 centre { 270.0f, 480.0f };

    touch.Press(centre);
    engine.Input().CancelAll();
    touch.Frames(2);
    // A cancelled touch closes the press with an up event, but the finger was never lifted on the
    // button, so no click follows.
    EXPECT_EQ(journal.events, (Events { "down", "up" }));

    journal.events.clear();
    touch.Press(centre);
    // Deactivation drops the press at once and without an up event. Reactivating does not restore
    // it, so the later release finds no press to finish.
    button.Object().SetActive(false);
    EXPECT_FALSE(button.IsPressed());
    button.Object().SetActive(true);
    touch.Release(centre);
    EXPECT_EQ(journal.events, (Events { "down" }));
}

TEST_F(ButtonTest, TwoFingersPressTwoButtonsIndependently)
{
    Canvas& canvas = MakeCanvas();
    // 300 units are 150 pixels, so the buttons are centred at x 120 and 420 and are 100 pixels
    // wide, with a gap between them.
    Button& left = MakeButton("L", canvas.Object(), { -300.0f, 0.0f }, { 200.0f, 200.0f });
    Button& right = MakeButton("R", canvas.Object(), { 300.0f, 0.0f }, { 200.0f, 200.0f });
    int leftClicks = 0, rightClicks = 0;
    left.OnClick.Subscribe([&] { ++leftClicks; });
    right.OnClick.Subscribe([&] { ++rightClicks; });

    // The last argument is the finger number, and each finger must keep its own pressed button.
    // Both touches begin before the same frame runs.
    touch.Begin({ 120.0f, 480.0f }, 0);
    touch.Begin({ 420.0f, 480.0f }, 1);
    touch.Frames(1);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_TRUE(right.IsPressed());
    touch.Move({ 120.0f, 900.0f }, 0); // slides off
    touch.Frames(1);
    touch.End({ 120.0f, 900.0f }, 0);
    touch.End({ 420.0f, 480.0f }, 1);
    touch.Frames(1);
    // The first finger slid off before lifting, and that must not disturb the second finger's
    // click on the other button.
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 1);
}

// Remembers the touches the game's own update sees.
class TouchWatcher : public Component {
public:
    std::vector<TouchPhase> phases;
    void Update() override
    {
        const Input& input = Engine().Input();
        for (int i = 0; i < input.TouchCount(); ++i)
            phases.push_back(input.GetTouch(i).phase);
    }
};

TEST_F(UiSystemTest, UiDoesNotConsumeTouches)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("B", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 200.0f });
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    TouchWatcher& watcher = Make("Game").AddComponent<TouchWatcher>();
    // Runs one frame before the tap so the new component is already updating when the touch
    // begins. There is no touch yet, so it records nothing.
    RunFrames(1);

    touch.Tap({ 270.0f, 480.0f }, 0, 2);
    EXPECT_EQ(clicks, 1);
    // The button has clicked, yet the game's update still saw the whole touch, one phase for each
    // of three frames.
    EXPECT_EQ(
        watcher.phases, (std::vector<TouchPhase> { TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended }));
}

} // namespace
} // namespace Kiln::Testing
