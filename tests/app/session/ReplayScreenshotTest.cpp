// `wardhopper --replay FILE --screenshot PNG --frames N` draws frame N of a recording: the picture
// the recorded run showed at that frame, also when N is the recording's last frame or past it (the
// last frame is then the picture). A recording is how a session is looked at again, so a frame of
// it that cannot be seen, or a run that says nothing and writes no picture, is a fault.
#include "app/GameRun.h"
#include "support/PngPicture.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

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

TEST(ReplayScreenshot, AReplaysFrameIsThePictureTheRunShowedAtIt)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Testing::TempFolder folder("replay_screenshot");
    const fs::path& dir = folder.path;
    // The autopilot plays from a fresh store on a small phone-shaped screen: the tutorial's first
    // touches are in the recording, so the frames differ from one another.
    const auto live = [&](const std::string& name, int frames, const std::string& extra) {
        return RunGame("--autoplay --screenshot '" + (dir / (name + ".png")).string() + "' --frames "
            + std::to_string(frames) + " --size 180x320 --seed 31 --settings '" + (dir / (name + ".db")).string() + "' "
            + extra);
    };
    const GameResult recorded = live("recorded", 240, "--record '" + (dir / "session.txt").string() + "'");
    if (recorded.status != 0 && recorded.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << recorded.output;
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const GameResult earlier = live("earlier", 150, "");
    ASSERT_EQ(earlier.status, 0) << earlier.output;

    // Frame 150 of the 240, the last one, and a count past the end (which stops at the last).
    const struct {
        const char* name;
        int frames;
        const char* sameAs;
    } cases[] = { { "at150", 150, "earlier" }, { "at240", 240, "recorded" }, { "past", 1000, "recorded" } };
    for (const auto& c : cases) {
        const fs::path shot = dir / (std::string(c.name) + ".png");
        const GameResult replay = RunGame("--replay '" + (dir / "session.txt").string() + "' --screenshot '"
            + shot.string() + "' --frames " + std::to_string(c.frames));
        ASSERT_EQ(replay.status, 0) << c.name << ": " << replay.output;
        EXPECT_NE(replay.output.find("wrote " + shot.string() + " (180x320)"), std::string::npos)
            << c.name << ": " << replay.output;
        const Picture got = LoadPng(shot);
        const Picture want = LoadPng(dir / (std::string(c.sameAs) + ".png"));
        ASSERT_EQ(got.width, 180) << c.name;
        ASSERT_EQ(got.height, 320) << c.name;
        EXPECT_TRUE(got.rgba == want.rgba) << c.name << " is not the picture of " << c.sameAs;
    }
    // The two live frames differ, so the comparisons above tell frames apart.
    EXPECT_FALSE(LoadPng(dir / "earlier.png").rgba == LoadPng(dir / "recorded.png").rgba);
}

} // namespace
} // namespace Orv::Wardhopper::App
