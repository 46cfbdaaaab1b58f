// In the sanitizer build, the game itself (not only the tests) must end without a leak report:
// an offscreen screenshot run and, where a virtual X server is at hand, a windowed one. Other
// builds skip these; there is no leak checker to ask.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;
using Testing::GameResult;
using Testing::RunGame;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// Runs the game with `arguments`, the leak checker set up as tools/test.sh sets it (but for the
// defaults the game carries itself), and SDL left to find its own video driver as a player's
// machine would. `launcher` goes in front of the game (a virtual display).
GameResult RunSanitizedGame(const std::string& arguments, const std::string& launcher = "")
{
    const fs::path suppressions = fs::path(WH_ASSET_DIR).parent_path() / "tools" / "lsan.supp";
    return RunGame(arguments,
        "env -u SDL_VIDEODRIVER LP_NUM_THREADS=0 LSAN_OPTIONS=suppressions=" + suppressions.string()
            + ":print_suppressions=0 ASAN_OPTIONS=detect_stack_use_after_return=0 " + launcher);
}

class SanitizedGameRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Sanitized)
            GTEST_SKIP() << "not a sanitizer build";
        directory = fs::path(::testing::TempDir()) / ("sanitized_run_" + std::to_string(::getpid()));
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(directory, ec);
    }

    std::string Settings() const { return "--settings '" + (directory / "settings.db").string() + "'"; }

    fs::path directory;
};

TEST_F(SanitizedGameRunTest, ScreenshotRunEndsWithoutALeakReport)
{
    const fs::path shot = directory / "shot.png";
    const GameResult run = RunSanitizedGame("--screenshot '" + shot.string() + "' --frames 30 " + Settings());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(SanitizedGameRunTest, WindowedRunUnderAVirtualDisplayEndsWithoutALeakReport)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run here";
    const GameResult run = RunSanitizedGame("--frames 30 " + Settings(), "xvfb-run -a");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

// The sanitizer runtime's record of thread-local blocks misreads a block's bounds in 1 heap layout
// of 256, and the leak check at exit then dies; the game turns that record off itself, so a run
// started with the caller's own ASAN_OPTIONS is as safe as one from tools/test.sh.
TEST_F(SanitizedGameRunTest, TheGameTurnsOffTheThreadLocalRecordTheLeakCheckDiesOn)
{
    const GameResult run = RunGame("--version", "ASAN_OPTIONS=help=1:detect_stack_use_after_return=0");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::size_t flag = run.output.find("intercept_tls_get_addr");
    ASSERT_NE(flag, std::string::npos) << run.output;
    const std::size_t value = run.output.find("(Current Value: ", flag);
    ASSERT_NE(value, std::string::npos) << run.output;
    EXPECT_EQ(run.output.compare(value, 22, "(Current Value: false)"), 0) << run.output.substr(flag, 120);
}

} // namespace
} // namespace Orv::Wardhopper::App
