#include "ui/SafeArea.h"

#include "platform/ui/UiFixture.h"

#include <cmath>
#include <limits>

namespace Kiln::Testing {
namespace {

// On the fixture's 540 x 960 screen a canvas unit is half a pixel.
class SafeAreaTest : public UiFixture {
protected:
    SafeAreaTest()
    {
        Canvas& canvas = MakeCanvas();
        GameObject& safe = Make("Safe area", &canvas.Object());
        rect = &safe.AddComponent<UiRect>();
        safe.AddComponent<SafeArea>();
        // A 100 x 100 unit button hugging the top-right corner of the safe area.
        corner = &MakeImage("Corner", safe, { -50.0f, -50.0f }, { 100.0f, 100.0f });
        corner->Object().GetComponent<UiRect>()->SetAnchor({ 1.0f, 1.0f });
    }

    ScreenRect Area() const { return rect->ScreenRectangle(); }
    ScreenRect Corner() const { return corner->Object().GetComponent<UiRect>()->ScreenRectangle(); }

    UiRect* rect = nullptr;
    Image* corner = nullptr;
};

TEST_F(SafeAreaTest, TheAreaIsTheScreenLessTheInsetsAndCornerControlsFollowIt)
{
    struct Case {
        SafeAreaInsets insets;
        ScreenRect area; // pixels from the bottom-left
    };
    const Case cases[] = {
        { {}, { { 0.0f, 0.0f }, { 540.0f, 960.0f } } },
        { { 88.0f, 0.0f, 34.0f, 0.0f }, { { 0.0f, 34.0f }, { 540.0f, 872.0f } } }, // a notch and a home bar
        { { 0.0f, 44.0f, 0.0f, 20.0f }, { { 20.0f, 0.0f }, { 496.0f, 960.0f } } }, // landscape notch
        // Each edge gets at most half the screen, and nonsense is no inset.
        { { 5000.0f, -30.0f, 0.0f, std::numeric_limits<float>::quiet_NaN() }, { { 0.0f, 0.0f }, { 540.0f, 480.0f } } },
    };
    for (const Case& c : cases) {
        engine.Ui().SetScreenInsets(c.insets);
        RunFrames(1);
        ExpectNear(Area().min, c.area.min, "area min");
        ExpectNear(Area().max, c.area.max, "area max");
        // 100 units are 50 pixels: the corner control sits inside the area's top-right corner.
        ExpectNear(Corner().max, c.area.max, "corner max");
        ExpectNear(Corner().min, c.area.max - Vector2 { 50.0f, 50.0f }, "corner min");
    }
}

TEST_F(SafeAreaTest, ANewScreenSizeKeepsTheInsetsInPixels)
{
    engine.Ui().SetScreenInsets({ 100.0f, 0.0f, 0.0f, 0.0f });
    RunFrames(1);
    engine.Render().SetScreenSize(1080, 1920);
    RunFrames(1);
    ExpectNear(Area().max, { 1080.0f, 1820.0f });
    ExpectNear(Corner().max, { 1080.0f, 1820.0f });
    // At this size a canvas unit is a pixel.
    ExpectNear(Corner().min, { 980.0f, 1720.0f });
}

TEST_F(SafeAreaTest, ATouchOnTheMovedControlHitsItWhereItIsDrawn)
{
    engine.Ui().SetScreenInsets({ 120.0f, 0.0f, 0.0f, 0.0f });
    RunFrames(1);
    std::vector<UiGraphic*> hits;
    engine.Ui().RaycastAll(Corner().Center(), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), corner);
    // Where it was before the insets is now empty.
    engine.Ui().RaycastAll({ 535.0f, 955.0f }, hits);
    EXPECT_TRUE(hits.empty());
}

} // namespace
} // namespace Kiln::Testing
