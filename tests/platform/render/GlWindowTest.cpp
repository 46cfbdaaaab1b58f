// The window's share of Mesa's software rasteriser: one drawing thread for each 540x960 of
// window, and a thread count the player set is left alone.
#include "render/gl/GlWindow.h"
#include "support/WebSkip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace Kiln {
namespace {

TEST(SoftwareDrawingThreads, OneForEachPhoneScreenOfWindowWithinTheCores)
{
    struct Case {
        int width, height;
        unsigned cores;
        int threads;
    };
    // A 1080x1920 window holds four 540x960 shares, so it gets 4 threads on 16 cores but only 2 on
    // 2 cores; 8192x8192 holds more than 129 and is cut to 16. Unknown cores and an empty or
    // negative size still have to give 1.
    const Case cases[] = {
        { 540, 960, 16, 1 }, // the game's own window
        { 360, 640, 16, 1 },
        { 541, 960, 16, 2 }, // a pixel over is another thread's share
        { 1080, 1920, 16, 4 },
        { 1080, 1920, 2, 2 }, // never more than the cores
        { 8192, 8192, 16, 16 },
        { 540, 960, 0, 1 }, // cores unknown
        { 0, 0, 8, 1 },
        { -5, 960, 8, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoftwareDrawingThreads(c.width, c.height, c.cores), c.threads)
            << c.width << "x" << c.height << " on " << c.cores << " cores";
}

// The thread count lives in the process environment, so each test's change to it is undone in
// TearDown, or it would leak into later tests.
class GlWindowThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* kept = std::getenv("LP_NUM_THREADS");
        // Copied, because a later setenv or unsetenv may invalidate getenv's pointer; nullopt
        // keeps "unset" apart from "set but empty".
        _kept = kept ? std::optional<std::string>(kept) : std::nullopt;
        // Must come before SDL's video starts, which reads it; the 0 leaves a driver already
        // chosen in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        // Reached only when init succeeded: TearDown runs after a skip too, and must not quit what
        // never started.
        _video = true;
    }
    void TearDown() override
    {
        if (_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (_kept)
            setenv("LP_NUM_THREADS", _kept->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
    // A failed Create is recorded as a test failure and null is returned, so the caller carries on
    // to its own checks.
    std::unique_ptr<GlWindow> Open()
    {
        GlWindowDef def;
        def.title = "threads";
        def.width = 540;
        def.height = 960;
        def.visible = false;
        std::string error;
        auto window = GlWindow::Create(def, error);
        if (!window)
            ADD_FAILURE() << "no GL context: " << error;
        return window;
    }

private:
    std::optional<std::string> _kept;
    bool _video = false;
};

TEST_F(GlWindowThreadsTest, AWindowWithoutAThreadCountAsksForItsShare)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    unsetenv("LP_NUM_THREADS");
    const auto window = Open();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    // 540x960 is exactly one share, so the answer is 1 on any number of cores.
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "1");
}

TEST_F(GlWindowThreadsTest, AThreadCountAlreadySetStands)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    // The computed share is at least 1 in every case above, so an overwritten "0" would show.
    setenv("LP_NUM_THREADS", "0", 1);
    const auto window = Open();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "0");
}

} // namespace
} // namespace Kiln
