// In the sanitizer build, the game itself (not only the tests) must end without a leak report:
// an offscreen screenshot run and, where a virtual X server is at hand, a windowed one. Other
// builds skip these; there is no leak checker to ask.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the game with `arguments` through the shell, the leak checker set up as tools/test.sh sets
// it, and SDL left to find its own video driver as a player's machine would. `launcher` goes in
// front of the game (a virtual display).
RunResult RunGame(const std::string& arguments, const std::string& launcher = "")
{
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "wardhopper";
    const fs::path suppressions = fs::path(WH_ASSET_DIR).parent_path() / "tools" / "lsan.supp";
    const std::string command = "env -u SDL_VIDEODRIVER LP_NUM_THREADS=0 LSAN_OPTIONS=suppressions="
        + suppressions.string() + ":print_suppressions=0 ASAN_OPTIONS=detect_stack_use_after_return=0 " + launcher
        + " '" + game.string() + "' " + arguments + " 2>&1";
    RunResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer {};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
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
    const RunResult run = RunGame("--screenshot '" + shot.string() + "' --frames 30 " + Settings());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(SanitizedGameRunTest, WindowedRunUnderAVirtualDisplayEndsWithoutALeakReport)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run here";
    const RunResult run = RunGame("--frames 30 " + Settings(), "xvfb-run -a");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

} // namespace
} // namespace Orv::Wardhopper::App
