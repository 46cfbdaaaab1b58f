#pragma once
// The command line of the wardhopper executable.
//
//   (none)                 a resizable window, the game scenes, until the window is closed
//   --headless --frames N  N frames of 1/60 s with no display and no GL
//   --screenshot FILE --frames N
//                          N frames rendered offscreen, the last written as a PNG
//   --size WxH             window (and screenshot) size in pixels, default 540x960
//   --seed N               seed of the context's random numbers (default: a fresh one, logged)
//   --settings PATH        the stored-settings file (default: the per-user data directory)
//   --city PATH            the city layout to play (default: the shipped assets/city.json)
//   --demo                 the engine demo scene instead of the game
//   --autoplay             a built-in player plays the game by touches (headless or in a window)
//   --report FILE          a JSON summary of the run, written at exit (SessionReport.h)
//   --check                the invariants checked after every frame; a broken one ends with 3
//   --record FILE          the seed, the stored values played from, each frame's step and every
//                          touch and key, to FILE (ReplayFile.h describes the format)
//   --replay FILE          plays a recording again: headless unless --window (or --screenshot)
//   --window               with --replay: show the replay in a window
//   --trace FILE           one line a frame of what the game's course shows (positions, money,
//                          the random generator), to find where two runs part (Trace.h)
//   --gles                 draw on an OpenGL ES 3.0 context, as phones do
//   --safe-area T,R,B,L    pixels at each screen edge the layout keeps its controls out of (a
//                          notch, rounded corners); default: what the platform reports, or none
//   --log-level LEVEL      error, warning, info (default) or debug: the least severe lines logged;
//                          debug adds a line for every value the settings store makes durable
//   --version              the version, then exit
//   --help                 the list of options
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
