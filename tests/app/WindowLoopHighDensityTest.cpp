// The mouse on a high-density display, through the window loop's event path: the window counts
// in points, the drawable (the engine's screen) has twice as many pixels a side, and a click
// lands on the pixels under its point. The offscreen driver has no such display, so the test
// gives the engine the drawable a 2x display would have.
#include "WindowLoop.h"

#include "input/Input.h"
#include "render/RenderWorld.h"
#include "support/EngineFixture.h"
#include "support/WebSkip.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

class WindowLoopHighDensityTest : public Kiln::Testing::EngineFixture {
protected:
    static constexpr int Points = 64; // the window's width; its height is 1.5 times that
    static constexpr int Ratio = 2; // drawable pixels per point

    void TearDown() override { loop.reset(); }

    static void PushMouse(Uint32 type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    std::unique_ptr<WindowLoop> loop;
};

TEST_F(WindowLoopHighDensityTest, MousePointsLandOnTheDrawablesPixels)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    Options options;
    options.width = Points;
    options.height = Points * 3 / 2;
    loop = std::make_unique<WindowLoop>(options);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!loop->Open(error))
        GTEST_SKIP() << "no offscreen GL window: " << error;
    const int width = options.width * Ratio;
    const int height = options.height * Ratio;
    engine.Render().SetScreenSize(width, height);

    PushMouse(SDL_MOUSEBUTTONDOWN, 16, 24);
    ASSERT_TRUE(loop->Step(engine));
    const Kiln::Input& input = engine.Input();
    ASSERT_EQ(input.TouchCount(), 1);
    // The middle of point (16, 24)'s 2 x 2 pixels, counted from the bottom-left.
    EXPECT_EQ(input.GetTouch(0).position, Kiln::Vector2(33.0f, static_cast<float>(height) - 49.0f));

    // The far corner of the window is the far corner of the drawable, not its middle.
    PushMouse(SDL_MOUSEMOTION, options.width - 1, 0);
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_EQ(
        input.GetTouch(0).position, Kiln::Vector2(static_cast<float>(width) - 1.0f, static_cast<float>(height) - 1.0f));
    PushMouse(SDL_MOUSEBUTTONUP, options.width - 1, 0);
    ASSERT_TRUE(loop->Step(engine));
    EXPECT_EQ(input.GetTouch(0).phase, Kiln::TouchPhase::Ended);
}

} // namespace
} // namespace Orv::Wardhopper::App
