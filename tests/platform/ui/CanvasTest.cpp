// The canvas scale factor fits the reference layout to any screen.
#include "platform/ui/UiFixture.h"

namespace Kiln::Testing {
namespace {

class Canvas : public UiFixture { };

TEST_F(Canvas, CanvasScaleFactorFitsTheReferenceLayoutToTheScreen)
{
    // Kiln:: is needed because plain Canvas names the test fixture here.
    Kiln::Canvas& canvas = MakeCanvas();
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The reference is 1080 x 1920. Match 0 takes the width ratio, 1 the height ratio, and 0.5
    // their geometric mean: 2160 x 960 gives ratios 2 and 0.5, so 1, where a plain average would
    // give 1.25.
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
        // Size is in canvas units: 540 pixels at factor 0.5 are 1080 units.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), static_cast<float>(c.width), 1e-2f);
    }
}

// The factor is kept between reads: each input changed on its own must show at once.
TEST_F(Canvas, ScaleFactorFollowsEachOfItsInputsChangedAfterARead)
{
    Kiln::Canvas& canvas = MakeCanvas();
    engine.Render().SetScreenSize(1080, 1920);
    canvas.SetMatchWidthOrHeight(0.0f);
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-6f);
    // Match is 0, so only width counts: 1080 / 540 = 2.
    canvas.SetReferenceResolution({ 540.0f, 1920.0f });
    EXPECT_NEAR(canvas.ScaleFactor(), 2.0f, 1e-6f);
    canvas.SetMatchWidthOrHeight(1.0f);
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-6f);
    // Match is now 1, so height decides: 960 / 1920 = 0.5.
    engine.Render().SetScreenSize(1080, 960);
    EXPECT_NEAR(canvas.ScaleFactor(), 0.5f, 1e-6f);
    // A zero reference has no ratio to take, so the factor is exactly 1.
    canvas.SetReferenceResolution({ 0.0f, 0.0f });
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
}

} // namespace
} // namespace Kiln::Testing
