#pragma once
// The command line of the wardhopper executable. Its options, the value each takes and what it
// does are one table (OptionTable, in Options.cpp), which both the parser and --help read; the
// manual page, packaging/wardhopper.6, describes every option and exit status in it, and a test
// keeps them in step. The run they make is main.cpp's: --report writes checks/Report.h's summary,
// --record and --replay use session/ReplayFile.h's format, --trace session/Trace.h's lines.
//
// Values may follow as the next argument or after '=' (--size=720x1280).
#include "GameIdentity.h"

#include "log/Log.h"
#include "ui/SafeArea.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper::App {

struct Options {
    bool headless = false;
    int frames = 0; // frames to run; 0 runs until the window is closed
    std::string screenshotPath; // non-empty: render offscreen and write the last frame here
    int width = GameIdentity::DefaultWidth; // pixels
    int height = GameIdentity::DefaultHeight;
    std::optional<std::uint64_t> seed;
    std::string settingsPath; // empty: the default per-user path
    std::string cityPath; // empty: the shipped layout (ResolveCityPath finds it)
    bool demo = false;
    bool autoplay = false; // the autopilot plays, through injected touches
    bool help = false;
    std::string reportPath; // non-empty: write the run's report here at exit
    bool check = false; // the invariants after every frame
    std::string recordPath; // non-empty: record the session here
    std::string replayPath; // non-empty: play this recording (its seed, settings, steps, touches)
    bool replayWindow = false; // show a replay in a window instead of headless
    std::string tracePath; // non-empty: write one line of game state per frame here
    bool version = false;
    bool gles = false; // OpenGL ES 3.0 only, the phones' API, on the desktop
    // Pixels kept clear at the screen's top, right, bottom and left edges; unset: the platform's.
    std::optional<Kiln::SafeAreaInsets> safeArea;
    Kiln::LogLevel logLevel = Kiln::LogLevel::Info;

    bool IsScreenshot() const { return !screenshotPath.empty(); }
    bool IsReplay() const { return !replayPath.empty(); }
};

struct ParseResult {
    Options options;
    std::string error; // what is wrong, one line; empty when the command line is good
    bool Ok() const { return error.empty(); }
};

// `args` excludes the program name. --help wins over anything else on the line, then --version.
ParseResult ParseOptions(std::span<const std::string_view> args);
ParseResult ParseOptions(int argc, const char* const* argv);

// One option as --help shows it.
struct OptionInfo {
    std::string_view name; // "--size"
    std::string_view alias; // "-h", or empty
    std::string_view value; // what follows it ("WxH"); empty for a switch
    std::string_view help; // its description, lines broken as --help prints them
};
// Every option, in the order --help lists them.
std::span<const OptionInfo> OptionTable();

struct ExitStatus {
    int code;
    std::string_view meaning; // "on success", "for a bad command line ..."
};
// The statuses the game ends with.
std::span<const ExitStatus> ExitStatuses();

std::string HelpText();
// "wardhopper 0.1": the program and the project's version.
std::string VersionText();

// Where the shipped city layout may be, in the order they are tried: next to the executable as
// installed (../share/wardhopper/assets/city.json, then assets/city.json beside it), then the
// assets folder of the source tree this build was made from.
std::vector<std::string> ShippedCityPaths();

// The layout file to play: --city as given; otherwise the first of ShippedCityPaths() that
// exists, or the last of them when none does (so the error that follows names a real place).
std::string ResolveCityPath(const Options& options);

} // namespace Orv::Wardhopper::App
