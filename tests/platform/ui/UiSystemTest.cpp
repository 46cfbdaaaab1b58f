// Drawing order and alpha of canvases and elements, the hit test, and touches left for the game.
#include "platform/ui/UiFixture.h"

#include "input/Input.h"
#include "ui/CanvasGroup.h"

namespace Kiln::Testing {
namespace {

// Remembers the touches the game's own update sees.
class TouchWatcher : public Component {
public:
    // Gets one entry per touch per update, in frame order, so a single finger present for three
    // frames leaves three entries.
    std::vector<TouchPhase> phases;
    void Update() override
    {
        const Input& input = Engine().Input();
        for (int i = 0; i < input.TouchCount(); ++i)
            phases.push_back(input.GetTouch(i).phase);
    }
};

class UiSystem : public UiFixture { };

TEST_F(UiSystem, CanvasesDrawInSortOrderElementsInHierarchyOrderWithGroupAlpha)
{
    // The canvas with the higher order is made first, so creation order and sort order disagree
    // and the result shows which of them decides.
    Canvas& top = MakeCanvas("Top", 5);
    Canvas& bottom = MakeCanvas("Bottom", -1);
    Image& a = MakeImage("A", top.Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    Image& b = MakeImage("B", bottom.Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    // B2 is a child of B, so it draws after its parent and also falls under the group that is put
    // on B below.
    Image& b2 = MakeImage("B2", b.Object(), { 0.0f, 0.0f }, { 10.0f, 10.0f });
    a.SetColor({ 1.0f, 0.0f, 0.0f, 1.0f });
    b.SetColor({ 0.0f, 1.0f, 0.0f, 1.0f });
    b2.SetColor({ 0.0f, 0.0f, 1.0f, 0.8f });
    b2.SetShape(UiShape::Circle);
    b2.SetRadialFill(true);
    b2.SetFillAmount(0.25f);

    // Group alphas multiply down the hierarchy and then with the element's own alpha: B gets 0.5 *
    // 0.5 * 1.0 = 0.25, and B2 gets 0.5 * 0.5 * 0.8 = 0.2.
    bottom.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    b.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);

    std::vector<UiQuad> quads = Draw();
    // Asserted rather than expected, because the lines below index the list and must not run on a
    // shorter one.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color.g, 1.0f);
    EXPECT_NEAR(quads[0].color.a, 0.25f, 1e-6f);
    EXPECT_EQ(quads[1].color.b, 1.0f);
    EXPECT_NEAR(quads[1].color.a, 0.2f, 1e-6f);
    // Shape, radial switch and fill amount have to reach the quad unchanged; group alpha touches
    // only the colour.
    EXPECT_EQ(quads[1].shape, UiShape::Circle);
    EXPECT_TRUE(quads[1].radialFill);
    EXPECT_FLOAT_EQ(quads[1].fill, 0.25f);
    EXPECT_EQ(quads[2].color.r, 1.0f);

    // Reordering takes effect at once; switched-off objects, graphics and canvases draw nothing.
    bottom.SetSortOrder(10);
    quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color.r, 1.0f);

    // Of the three quads, B2 goes with its object and A with its component, which leaves B.
    // Switching off B's canvas then removes that one too.
    b2.Object().SetActive(false);
    a.SetEnabled(false);
    EXPECT_EQ(Draw().size(), 1u);
    bottom.SetEnabled(false);
    EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(UiSystem, HitTestListsElementsUnderThePointTopmostFirst)
{
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 1);
    Image& floor = MakeImage("Floor", back.Object(), { 0.0f, 0.0f }, { 400.0f, 400.0f });
    MakeImage("OnFloor", floor.Object(), { 0.0f, 0.0f }, { 100.0f, 100.0f });
    MakeImage("Later", back.Object(), { 0.0f, 0.0f }, { 200.0f, 200.0f });
    Image& glass = MakeImage("Glass", front.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    // An element placed at offset zero is centred on this screen point, so all four images overlap
    // here.
    const Vector2 centre { 270.0f, 480.0f };

    // The order is the reverse of drawing: the canvas with the higher sort order first, then
    // within a canvas later siblings before earlier ones and children before their parent.
    EXPECT_EQ(HitNames(centre), (Events { "Glass", "Later", "OnFloor", "Floor" }));
    // 90 screen units are 180 canvas units here. The half widths are 150 for Glass, 100 for Later,
    // 50 for OnFloor and 200 for Floor, so only Floor reaches that far.
    EXPECT_EQ(HitNames({ 270.0f + 90.0f, 480.0f }), (Events { "Floor" })); // 180 units right: only the floor
    EXPECT_TRUE(engine.Ui().IsPointerOverUi(centre));
    EXPECT_FALSE(engine.Ui().IsPointerOverUi({ 5.0f, 5.0f }));

    // Alpha plays no part; the raycast-target switch, activity and the canvas switch do.
    glass.SetAlpha(0.0f);
    front.Object().AddComponent<CanvasGroup>().SetAlpha(0.0f);
    EXPECT_EQ(HitNames(centre).front(), "Glass");
    glass.SetRaycastTarget(false);
    EXPECT_EQ(HitNames(centre).front(), "Later");
    // OnFloor is a child of Floor, so it leaves the list together with its parent although nothing
    // on it was changed.
    floor.Object().SetActive(false);
    EXPECT_EQ(HitNames(centre), (Events { "Later" }));
    back.SetEnabled(false);
    EXPECT_TRUE(HitNames(centre).empty());
}

TEST_F(UiSystem, GroupThatDoesNotBlockRaycastsHidesItsSubtree)
{
    Canvas& canvas = MakeCanvas();
    MakeImage("Under", canvas.Object(), { 0.0f, 0.0f }, { 300.0f, 300.0f });
    // Panel and Inner carry no graphic, so they never appear in the hit list themselves; they only
    // pass their groups' settings down to Over.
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
    // The reverse of the case above: now the outer group blocks and the inner one does not. One
    // enabled group that does not block, at either level, is enough to take Over out.
    innerGroup.SetBlocksRaycasts(false);
    EXPECT_EQ(HitNames(centre), (Events { "Under" }));
    // A disabled group has no say.
    innerGroup.SetEnabled(false);
    EXPECT_EQ(HitNames(centre), (Events { "Over", "Under" }));
}

TEST_F(UiSystem, UiDoesNotConsumeTouches)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("B", canvas.Object(), { 0.0f, 0.0f }, { 200.0f, 200.0f });
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    // The watcher sits on an object outside the canvas, as game code would, and reads the same
    // input as the button.
    TouchWatcher& watcher = Make("Game").AddComponent<TouchWatcher>();
    // This frame passes before the finger goes down, so the watcher has nothing recorded when the
    // tap begins.
    RunFrames(1);

    touch.Tap({ 270.0f, 480.0f }, 0, 2);
    EXPECT_EQ(clicks, 1);
    // The button has taken its click, yet the game still sees the whole touch from start to end,
    // one phase per frame.
    EXPECT_EQ(
        watcher.phases, (std::vector<TouchPhase> { TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended }));
}

} // namespace
} // namespace Kiln::Testing
