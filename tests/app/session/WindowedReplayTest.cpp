// A session played by the autopilot in a real window (a virtual X display, the GL renderer, the
// window loop's measured frame times, SDL's events) replays headless to the same report and the
// same trace: the recording holds everything the game's course depends on, and drawing feeds
// nothing back.
// Skipped where there is no xvfb-run.
#include "app/GameRun.h"
#include "session/ReplayFile.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

using Testing::TempFolder;

// Runs the game in a window on a virtual display of its own, SDL left to find the display as on
// a player's machine (the tests' offscreen driver would be a window without a display).
Testing::GameResult RunWindowed(const std::string& arguments)
{
    return Testing::RunGame(arguments, "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x1024x24'");
}

TEST(WindowedReplay, AWindowedAutoplayReplaysHeadlessToTheSameReport)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run here";
    TempFolder folder("windowed_replay");
    const std::string settings = folder.File("settings.db");
    // Three minutes headless first (a fraction of a second), so that the window's half minute
    // is play with money to spend: driving, deliveries, purchases rather than the tutorial.
    const Testing::GameResult warmUp
        = Testing::RunGame("--headless --autoplay --frames 10800 --seed 5 --settings '" + settings + "'");
    ASSERT_EQ(warmUp.status, 0) << warmUp.output;

    const std::string recording = folder.File("window.txt");
    const std::string recorded = folder.File("window.json");
    // Windowed frames come at the display's pace, so the frames asked for are also the test's
    // wall time: 30 s at 60 frames a second, more on a busy machine (each frame then counts
    // its longer time). A small window keeps software GL quick.
    const Testing::GameResult window = RunWindowed(
        "--autoplay --check --frames 1800 --size 360x640 --seed 5 --settings '" + settings + "' --record '" + recording
        + "' --report '" + recorded + "' --trace '" + folder.File("window.trace") + "'");
    ASSERT_EQ(window.status, 0) << window.output;

    const ReplayParseResult parsed = LoadReplay(recording);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.session.frames.size(), 1800u);
    // It began from the warm-up's progress, which the replay takes from the recording.
    EXPECT_FALSE(parsed.session.settings.empty());
    // A window's frames are measured, not the headless 1/60 s: otherwise this would test nothing
    // beyond the headless recording.
    int uneven = 0;
    for (const ReplayFrame& frame : parsed.session.frames)
        uneven += std::fabs(frame.dt - 1.0f / 60.0f) > 1e-4f;
    EXPECT_GT(uneven, 100);

    const std::string replayed = folder.File("replayed.json");
    const Testing::GameResult replay = Testing::RunGame("--replay '" + recording + "' --check --report '" + replayed
        + "' --trace '" + folder.File("replayed.trace") + "'");
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::string original = Testing::WithoutWallTime(Testing::ReadFile(recorded));
    // Something happened worth comparing: money came in or went.
    EXPECT_EQ(original.find("\"earned\": 0, \"spent\": 0"), std::string::npos) << original;
    EXPECT_EQ(Testing::WithoutWallTime(Testing::ReadFile(replayed)), original);
    // Frame by frame, to the last digit of every position: a report can agree while the play
    // under it drifted (a step rounded, a touch a pixel off) and would part later.
    const std::string windowTrace = Testing::ReadFile(folder.File("window.trace"));
    const std::string replayTrace = Testing::ReadFile(folder.File("replayed.trace"));
    ASSERT_FALSE(windowTrace.empty());
    if (windowTrace != replayTrace) {
        std::size_t at = 0;
        while (at < windowTrace.size() && at < replayTrace.size() && windowTrace[at] == replayTrace[at])
            ++at;
        // The start of the line holding the first difference (npos + 1 is 0: the first line).
        const std::size_t line = at == 0 ? 0 : windowTrace.rfind('\n', at - 1) + 1;
        ADD_FAILURE() << "the traces part at\n  window: "
                      << windowTrace.substr(line, windowTrace.find('\n', line) - line)
                      << "\n  replay: " << replayTrace.substr(line, replayTrace.find('\n', line) - line);
    }
}

} // namespace
} // namespace Orv::Wardhopper::App
