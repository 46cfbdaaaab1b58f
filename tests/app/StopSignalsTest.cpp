// The game stopped by a signal while it plays, headless and in a window: the frame it was in
// finishes, the store, the report and the recording are written whole, and the process ends by
// that signal, as a shell expects (128 + N).
#include "session/ReplayFile.h"
#include "support/GameProcess.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace Orv::Wardhopper::App {
namespace {

using Wardhopper::Testing::ReadFile;
using Wardhopper::Testing::TempFolder;

std::string GamePath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "wardhopper")
        .string();
}

// Starts the game with `arguments` (standard output and error to `log`); its process id.
pid_t StartGame(const std::vector<std::string>& arguments, const std::string& log)
{
    const std::string game = GamePath();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv { const_cast<char*>(game.c_str()) };
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen(log.c_str(), "w", stdout);
        ::dup2(::fileno(stdout), 2);
        ::execv(game.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits up to `seconds` for the process to end; its wait status, or -1 (then it is killed).
int WaitFor(pid_t pid, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

struct Stop {
    const char* name;
    int signal;
    bool window;
};

class StopSignals : public ::testing::TestWithParam<Stop> { };

TEST_P(StopSignals, EndTheRunAfterItsFrameWithEverythingWritten)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    const Stop& c = GetParam();
    TempFolder folder(std::string("stop_") + c.name);
    const std::string recording = folder.File("run.txt");
    const std::string report = folder.File("report.json");
    const std::string log = folder.File("out.log");
    std::vector<std::string> arguments { "--autoplay", "--frames", "2000000", "--seed", "5", "--settings",
        folder.File("settings.db"), "--record", recording, "--report", report };
    if (!c.window)
        arguments.insert(arguments.begin(), "--headless");
    if (c.window)
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const pid_t pid = StartGame(arguments, log);
    ASSERT_GT(pid, 0);
    // Well into play: a few hundred frames are in the recording.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(recording).find("\n300 step ") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(::kill(pid, c.signal), 0);
    const int status = WaitFor(pid, 60);
    ASSERT_NE(status, -1) << "the game did not end: " << ReadFile(log);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << ": " << ReadFile(log);
    EXPECT_EQ(WTERMSIG(status), c.signal);

    const std::string text = ReadFile(recording);
    const ReplayParseResult parsed = ParseReplay(text, recording);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.warning, "") << "the recording was cut";
    EXPECT_GE(parsed.session.frames.size(), 300u);
    const std::string written = ReadFile(report);
    EXPECT_NE(written.find("\"frames\": " + std::to_string(parsed.session.frames.size()) + ","), std::string::npos)
        << "the report does not count the recorded frames:\n"
        << written;
    EXPECT_NE(ReadFile(log).find(std::string("stopping: ") + c.name), std::string::npos) << ReadFile(log);
}

INSTANTIATE_TEST_SUITE_P(App, StopSignals,
    ::testing::Values(Stop { "SIGTERM", SIGTERM, false }, Stop { "SIGINT", SIGINT, false },
        Stop { "SIGHUP", SIGHUP, false }, Stop { "SIGTERM", SIGTERM, true }, Stop { "SIGHUP", SIGHUP, true }),
    [](const ::testing::TestParamInfo<Stop>& param) {
        return std::string(param.param.name) + (param.param.window ? "InAWindow" : "Headless");
    });

} // namespace
} // namespace Orv::Wardhopper::App
