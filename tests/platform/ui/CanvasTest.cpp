// The canvas scale factor fits the reference layout to any screen.
#include "platform/ui/UiFixture.h"

namespace Kiln::Testing {
namespace {

class Canvas : public UiFixture { };

TEST_F(Canvas, CanvasScaleFactorFitsTheReferenceLayoutToTheScreen)
{
    Kiln::Canvas& canvas = MakeCanvas();
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The expected values follow from a 1080 x 1920 reference. Match 0 uses the width ratio and 1
    // the height ratio; 0.5 takes their geometric mean, so 2160 x 960 gives sqrt(2 x 0.5) = 1,
    // where a plain average would give 1.25.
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
        // Size is in canvas units, so size times scale must give back the screen width in pixels.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), static_cast<float>(c.width), 1e-2f);
    }
}

} // namespace
} // namespace Kiln::Testing
