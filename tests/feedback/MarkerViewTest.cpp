// MarkerView's placement on a 1080 x 1920 screen whose canvas maps one unit to one pixel: the
// clamp bounds, targets in view, off to one side and behind the camera, and the edge arrow.
#include "feedback/MarkerView.h"

#include "city/screens/MarkersBuilder.h"
#include "render/Camera.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Orv::Wardhopper {
namespace {

// Places one marker for one target and checks where it ends up on the screen. The camera stands at
// the origin looking along +z, so a target's coordinates say directly whether it is ahead, to one
// side or behind. SetUp makes the marker from a template and gives it its target, camera and
// canvas size through Init. After that each test moves the target and runs a frame, since the
// marker is placed again during the frame and not when the target moves.
class MarkerViewTest : public Kiln::Testing::EngineFixture {
protected:
    static constexpr float Lift = 40.0f;

    void SetUp() override
    {
        engine.Render().SetScreenSize(1080, 1920);
        // At the origin looking along +z.
        camera = &Make("Camera").AddComponent<Kiln::Camera>();
        canvas = &Make("Canvas").AddComponent<Kiln::Canvas>();
        target = &Make("Target");
        MarkerLook look;
        look.size = 100.0f;
        look.frame = 1.0f;
        look.lift = Lift;
        scene->Build([&] {
            tpl = MakeMarkerTemplate(look);
            marker = scene->Instantiate(tpl, &canvas->Object()).GetComponent<MarkerView>();
        });
        RunFrames(1);
        marker->Init(target, camera, { 1080.0f, 1920.0f });
    }

    Kiln::Vector2 Placed() { return marker->Object().GetComponent<Kiln::UiRect>()->ScreenPosition(); }
    Kiln::Image* Arrow() { return marker->Object().FindChild("Arrow")->GetComponent<Kiln::Image>(); }

    Kiln::Template tpl;
    Kiln::Camera* camera = nullptr;
    Kiln::Canvas* canvas = nullptr;
    Kiln::GameObject* target = nullptr;
    MarkerView* marker = nullptr;
};

// The city's markers keep out of the top row (the counter, the gear, the level under them): a
// target seen right under the counter, or held at the top edge under the gear, is marked just
// below the row with its arrow pointing up; beside the row a marker stands where it would.
TEST_F(MarkerViewTest, TheCitysMarkersStandBelowTheTopRow)
{
    const MarkersTuning city;
    for (const MarkerLook& look : { city.patient, city.ambulance, city.hospital }) {
        SCOPED_TRACE(look.name);
        MarkerView* view = nullptr;
        Kiln::Template made;
        scene->Build([&] {
            made = MakeMarkerTemplate(look);
            view = scene->Instantiate(made, &canvas->Object()).GetComponent<MarkerView>();
        });
        RunFrames(1);
        view->Init(target, camera, { 1080.0f, 1920.0f });
        const float rowBottom = 1920.0f - look.keepOut.belowTop;
        const float half = look.size * 0.5f;
        const auto aimAt = [&](Kiln::Vector2 pixels) {
            // A point 20 m out along the ray through `pixels`, less the lift.
            const Kiln::Ray ray = camera->ScreenPointToRay({ pixels.x, pixels.y - look.lift });
            target->Transform().SetPosition(ray.origin + ray.direction * 20.0f);
            view->Refresh();
        };
        // Under the counter, and high above the gear (held at the top edge).
        for (const Kiln::Vector2 at : { Kiln::Vector2 { 540.0f + TopRow::CounterX, 1920.0f - TopRow::FromTop },
                 Kiln::Vector2 { 540.0f + TopRow::GearX, 2600.0f } }) {
            aimAt(at);
            EXPECT_LE(view->PlacedPosition().y + half, rowBottom + 0.5f) << "at " << at.x << ", " << at.y;
            EXPECT_TRUE(view->IsAtEdge()) << "the arrow points up to where it is";
        }
        // Beside the row, at the left, a target in view is marked at its projection.
        aimAt({ 130.0f, 1920.0f - TopRow::FromTop });
        EXPECT_NEAR(view->PlacedPosition().x, 130.0f, 1.0f);
        EXPECT_NEAR(view->PlacedPosition().y, 1920.0f - TopRow::FromTop, 1.0f);
    }
}

TEST_F(MarkerViewTest, BoundsAreTheScreenLessMostOfTheBackground)
{
    // The marker is 100 units in size and is kept 45 from each edge, so the upper bounds are 1080
    // - 45 = 1035 and 1920 - 45 = 1875.
    EXPECT_FLOAT_EQ(marker->XMin(), 45.0f);
    EXPECT_FLOAT_EQ(marker->XMax(), 1035.0f);
    EXPECT_FLOAT_EQ(marker->YMin(), 45.0f);
    EXPECT_FLOAT_EQ(marker->YMax(), 1875.0f);
}

TEST_F(MarkerViewTest, ATargetInViewIsMarkedAtItsProjectionLiftedAndWithoutArrow)
{
    target->Transform().SetPosition({ 2.0f, -1.0f, 20.0f });
    RunFrames(1);
    const Kiln::Vector3 s = camera->WorldToScreenPoint(target->Transform().Position());
    EXPECT_NEAR(Placed().x, s.x, 0.01f);
    // The lift is added in screen units after the projection, so it is the same 40 however far
    // away the target is.
    EXPECT_NEAR(Placed().y, s.y + Lift, 0.01f);
    EXPECT_FALSE(marker->IsAtEdge());
    EXPECT_FALSE(Arrow()->Object().ActiveSelf());

    // Only the lift's y is used.
    marker->SetOffset({ 300.0f, Lift, -50.0f });
    RunFrames(1);
    EXPECT_NEAR(Placed().x, s.x, 0.01f);
    EXPECT_NEAR(Placed().y, s.y + Lift, 0.01f);
}

TEST_F(MarkerViewTest, ATargetOffScreenIsHeldAtTheNearestEdgeWithTheArrowPointingOut)
{
    struct Case {
        const char* where;
        Kiln::Vector3 at;
        Kiln::Vector2 expected; // NaN: free on that axis
        float arrowTurn; // radians counter-clockwise from up
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    // A target 80 to the side and only 20 ahead is about 76 degrees off the camera's axis, well
    // out of view. Turns count counter-clockwise from up, so pointing right is minus a quarter and
    // pointing down is half a turn.
    const Case cases[] = {
        { "right", { 80.0f, 0.0f, 20.0f }, { 1035.0f, nan }, -quarter },
        { "left", { -80.0f, 0.0f, 20.0f }, { 45.0f, nan }, quarter },
        { "above", { 0.0f, 80.0f, 20.0f }, { nan, 1875.0f }, 0.0f },
        { "below", { 0.0f, -80.0f, 20.0f }, { nan, 45.0f }, 2.0f * quarter },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        target->Transform().SetPosition(c.at);
        RunFrames(1);
        // NaN compares unequal even to itself, so an axis left free has to be recognised with
        // isnan and skipped.
        if (!std::isnan(c.expected.x)) {
            EXPECT_FLOAT_EQ(Placed().x, c.expected.x);
        }
        if (!std::isnan(c.expected.y)) {
            EXPECT_FLOAT_EQ(Placed().y, c.expected.y);
        }
        EXPECT_TRUE(marker->IsAtEdge());
        ASSERT_TRUE(Arrow()->Object().ActiveSelf());
        // Angles a full turn apart point the same way. For the target below, a rotation of -pi
        // against the expected pi differs by -2 pi, which remainder brings to 0.
        const float turn = std::remainder(Arrow()->Rotation() - c.arrowTurn, 2.0f * std::numbers::pi_v<float>);
        EXPECT_NEAR(turn, 0.0f, 0.05f);
    }
    // Back in view, the arrow goes.
    target->Transform().SetPosition({ 0.0f, 0.0f, 20.0f });
    RunFrames(1);
    EXPECT_FALSE(Arrow()->Object().ActiveSelf());
}

TEST_F(MarkerViewTest, ATargetBehindTheCameraIsShownAtTheEdgeOnItsOwnSide)
{
    // Behind, a little to the left, level with the camera: a pinhole would mirror it to the right.
    target->Transform().SetPosition({ -1.0f, 0.0f, -10.0f });
    RunFrames(1);
    // The target is just 1 unit off the axis, yet it is held at the side edge and not drawn near
    // the middle, where it would look as if it were ahead.
    EXPECT_FLOAT_EQ(Placed().x, marker->XMin());
    // Level with the camera means half the height, 1920 / 2 = 960, and the lift still applies on
    // the axis that is not clamped.
    EXPECT_NEAR(Placed().y, 960.0f + Lift, 0.5f);
    EXPECT_TRUE(marker->IsAtEdge());

    target->Transform().SetPosition({ 1.0f, 0.0f, -10.0f });
    RunFrames(1);
    EXPECT_FLOAT_EQ(Placed().x, marker->XMax());
}

TEST_F(MarkerViewTest, FollowsItsTargetEveryFrameAndATargetOnTheCameraStaysInBounds)
{
    target->Transform().SetPosition({ 0.0f, 0.0f, 20.0f });
    RunFrames(1);
    const float before = Placed().x;
    target->Transform().SetPosition({ 3.0f, 0.0f, 20.0f });
    RunFrames(1);
    // At 20 ahead a step of 3 units is a clear move on the screen; the margin of 10 pixels rules
    // out mere rounding.
    EXPECT_GT(Placed().x, before + 10.0f);

    // With the target exactly at the camera the depth is 0, and a plain projection would divide by
    // it. A NaN position would fail each of the four comparisons below, so they check for a finite
    // result as well as for the bounds.
    target->Transform().SetPosition({ 0.0f, 0.0f, 0.0f });
    RunFrames(1);
    EXPECT_GE(Placed().x, marker->XMin());
    EXPECT_LE(Placed().x, marker->XMax());
    EXPECT_GE(Placed().y, marker->YMin());
    EXPECT_LE(Placed().y, marker->YMax());
}

} // namespace
} // namespace Orv::Wardhopper
