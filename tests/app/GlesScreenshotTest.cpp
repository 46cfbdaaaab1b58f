// `wardhopper --gles --screenshot` draws the game with the same renderer on an OpenGL ES 3.0
// context, the phones' API, and must give the desktop context's picture. Both runs start from the
// same seed and a fresh settings file, so only the context differs.
#include "GameRun.h"
#include "support/PngPicture.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;
using Testing::GameResult;
using Testing::RunGame;

using Kiln::Testing::LoadPng;
using Kiln::Testing::Picture;

class GlesScreenshotTest : public ::testing::Test {
protected:
    // The shipped city after half a second, on a phone-shaped screen small enough to be quick.
    GameResult Shoot(const std::string& name, const std::string& extra)
    {
        const fs::path settings = directory / (name + ".db");
        return RunGame("--screenshot '" + (directory / (name + ".png")).string() + "' --frames 30 --size 180x320"
            + " --seed 11 --settings '" + settings.string() + "' " + extra);
    }

    Testing::TempFolder folder { "gles_screenshot" };
    const fs::path& directory = folder.path;
};

TEST_F(GlesScreenshotTest, TheEsContextDrawsTheDesktopPicture)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    const GameResult desktop = Shoot("desktop", "");
    if (desktop.status != 0 && desktop.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << desktop.output;
    ASSERT_EQ(desktop.status, 0) << desktop.output;
    const GameResult es = Shoot("es", "--gles");
    ASSERT_EQ(es.status, 0) << es.output;
    // The log line naming the context shows each run got the one it asked for.
    EXPECT_NE(es.output.find("[info] OpenGL ES 3."), std::string::npos) << es.output;
    EXPECT_EQ(desktop.output.find("[info] OpenGL ES"), std::string::npos) << desktop.output;

    const Picture a = LoadPng(directory / "desktop.png");
    const Picture b = LoadPng(directory / "es.png");
    ASSERT_EQ(a.width, 180);
    ASSERT_EQ(a.height, 320);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);

    // Drivers may round a shade differently or move an edge by a pixel, nothing more: the mean
    // difference stays under one level of 255 and hardly a pixel differs visibly.
    double total = 0.0;
    std::size_t visible = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 24)
            ++visible;
    }
    const std::size_t pixels = a.rgba.size() / 4;
    EXPECT_LT(total / (pixels * 3.0), 1.0);
    EXPECT_LT(visible, pixels / 200) << visible << " of " << pixels << " pixels differ visibly";

    // And the picture is of something: not one flat colour (a context that drew nothing).
    std::size_t unlikeFirst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        unlikeFirst += a.rgba[i] != a.rgba[0] || a.rgba[i + 1] != a.rgba[1] || a.rgba[i + 2] != a.rgba[2];
    EXPECT_GT(unlikeFirst, pixels / 10);
}

} // namespace
} // namespace Orv::Wardhopper::App
