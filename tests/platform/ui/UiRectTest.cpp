// Rectangle layout: anchors, pivots, stretching, the accumulated scale, and screen pixels as world
// positions.
#include "platform/ui/UiFixture.h"

#include "tween/Tweens.h"

namespace Kiln::Testing {
namespace {

class UiRect : public UiFixture { };

TEST_F(UiRect, RectanglesFollowAnchorsPivotsAndTheAccumulatedScale)
{
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage("Panel", canvas.Object(), { 100.0f, 0.0f }, { 200.0f, 100.0f });
    // Centre of the screen (270, 480) plus 100 units = 50 px; 200 x 100 units = 100 x 50 px.
    ExpectNear(panel.Rect()->ScreenPosition(), { 320.0f, 480.0f });
    ExpectNear(panel.Rect()->ScreenRectangle().min, { 270.0f, 455.0f });
    ExpectNear(panel.Rect()->ScreenRectangle().max, { 370.0f, 505.0f });

    // A child pinned to the panel's top-right corner by its own top-right pivot.
    Image& corner = MakeImage("Corner", panel.Object(), { 0.0f, 0.0f }, { 20.0f, 20.0f });
    corner.Rect()->SetAnchor({ 1.0f, 1.0f });
    corner.Rect()->SetPivot({ 1.0f, 1.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().max, { 370.0f, 505.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().min, { 360.0f, 495.0f });

    // Stretched to the panel less 10 units on every side.
    Image& inset = MakeImage("Inset", panel.Object(), { 0.0f, 0.0f }, { -20.0f, -20.0f });
    inset.Rect()->SetStretch();
    ExpectNear(inset.Rect()->ScreenRectangle().min, { 275.0f, 460.0f });
    ExpectNear(inset.Rect()->ScreenRectangle().max, { 365.0f, 500.0f });

    // Scaling the panel's transform scales it about its pivot, children included.
    panel.Transform().SetLocalScale({ 2.0f, 2.0f, 1.0f });
    ExpectNear(panel.Rect()->ScreenRectangle().min, { 220.0f, 430.0f });
    ExpectNear(panel.Rect()->ScreenRectangle().max, { 420.0f, 530.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().min, { 400.0f, 510.0f });
    ExpectNear(corner.Rect()->ScreenRectangle().max, { 420.0f, 530.0f });

    // World positions are pixels: moving the transform moves the element, and the anchored
    // position reads the move back.
    panel.Transform().SetPosition({ 270.0f, 580.0f, 0.0f });
    ExpectNear(panel.Rect()->ScreenPosition(), { 270.0f, 580.0f });
    ExpectNear(panel.Rect()->AnchoredPosition(), { 0.0f, 200.0f });
}

TEST_F(UiRect, WorldPositionsAreScreenPixelsAndAnchorsFollowTheScreenSize)
{
    Canvas& canvas = MakeCanvas();
    Image& corner = MakeImage("Corner", canvas.Object(), { -50.0f, -50.0f }, { 100.0f, 100.0f });
    corner.Rect()->SetAnchor({ 1.0f, 1.0f });
    Image& coin = MakeImage("Coin", canvas.Object(), { 0.0f, 0.0f }, { 40.0f, 40.0f });
    Image& slot = MakeImage("Slot", corner.Object(), { 0.0f, 0.0f }, { 20.0f, 20.0f });

    // 50 units in from the top-right corner of a 540 x 960 screen: 25 px.
    ExpectNear(corner.Rect()->ScreenPosition(), { 515.0f, 935.0f });
    const Vector3 world = slot.Transform().Position();
    ExpectNear({ world.x, world.y }, slot.Rect()->ScreenPosition(), "world is pixels");

    // A coin flying to the slot's world position lands on it.
    Tweens::Move(coin.Transform(), slot.Transform().Position(), 0.3f);
    RunSeconds(0.4f);
    ExpectNear(coin.Rect()->ScreenPosition(), slot.Rect()->ScreenPosition(), "coin on the slot");

    // A square screen (scale 0.75, 1440 units a side): the corner element stays 50 units from
    // the corner, and the game reads the new world position after one frame, drawn or not.
    engine.Render().SetScreenSize(1080, 1080);
    RunFrames(1);
    const Vector3 moved = slot.Transform().Position();
    ExpectNear(corner.Rect()->ScreenPosition(), { 1042.5f, 1042.5f });
    ExpectNear({ moved.x, moved.y }, { 1042.5f, 1042.5f }, "world after resize");
}

TEST_F(UiRect, SetScreenPositionPutsThePivotOnThePixel)
{
    Canvas& canvas = MakeCanvas();
    Image& parent = MakeImage("Parent", canvas.Object(), { -300.0f, 400.0f }, { 400.0f, 400.0f });
    parent.Transform().SetLocalScale({ 1.5f, 0.5f, 1.0f });
    Image& marker = MakeImage("Marker", parent.Object(), { 0.0f, 0.0f }, { 50.0f, 50.0f });
    marker.Rect()->SetAnchor({ 0.0f, 1.0f });
    marker.Rect()->SetPivot({ 0.5f, 0.0f });

    for (Vector2 target : { Vector2 { 10.0f, 20.0f }, Vector2 { 530.0f, 950.0f }, Vector2 { 270.0f, -40.0f } }) {
        marker.Rect()->SetScreenPosition(target);
        ExpectNear(marker.Rect()->ScreenPosition(), target);
    }
    // A parent scaled to nothing cannot place a child on one axis; the other still works.
    parent.Transform().SetLocalScale({ 0.0f, 1.0f, 1.0f });
    marker.Rect()->SetScreenPosition({ 100.0f, 300.0f });
    EXPECT_NEAR(marker.Rect()->ScreenPosition().y, 300.0f, 1e-3f);
}

} // namespace
} // namespace Kiln::Testing
