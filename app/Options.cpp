/*
 * Turns the command line into an Options value or a single error message, and writes the texts
 * that describe it. One static table drives both jobs: each row pairs an option's help entry with
 * either the switch it sets or the function that takes its value, so parsing and --help read the
 * same list. Parsing first looks for help and version, then walks the arguments through the table,
 * and last refuses combinations that cannot work together. The first problem found ends the parse,
 * and an empty error means success. The file also finds the city layout to play, falling back to
 * the shipped copies when no path was given.
 */
#include "Options.h"

#include <SDL_filesystem.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// At 60 frames a second this is about 19 days of play, and it still fits a 32-bit int.
constexpr int MaxFrames = 100'000'000;
// A sane cap before any GPU is asked: 8192 a side is past every phone and desktop screen, and
// 16384 a side took 5 GB and most of a minute to draw one frame. The GPU's own, often lower,
// limit is checked once its context is made (WindowLoop::Open).
constexpr int MaxSide = 8192;

// Succeeds only when the whole text is one number that fits T. A failure can still leave a value
// in `out`: "12x" stores 12 and returns false, so callers must not use `out` after a false return.
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    // from_chars would accept a minus for a signed type, so signs are refused here for every type
    // alike.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that is no digit; comparing the stop with the end is
    // what refuses "12x". A value too large for T comes back in `ec`.
    return ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// "540x960" splits at index 3 into 540 and 960. Width and height are written only once both halves
// have passed, so a refused size leaves them as they were.
bool ParseSize(std::string_view text, int& width, int& height)
{
    // Only the first x splits the text: "1x2x3" leaves "2x3" as the height, which ParseNumber
    // refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide)
        return false;
    width = w;
    height = h;
    return true;
}

// "T,R,B,L": four pixel counts from 0 to MaxSide.
bool ParseInsets(std::string_view text, Kiln::SafeAreaInsets& out)
{
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        // The first three numbers must be followed by a comma and the fourth must not. "80,0,40"
        // fails at the third number, and "1,2,3,4,5" at the fourth, where "4,5" still holds a
        // comma.
        if ((i < 3) == (comma == std::string_view::npos))
            return false;
        // For the fourth number `comma` is npos, so substr takes all the text that is left. No
        // lower bound is needed, as ParseNumber refuses a minus.
        if (!ParseNumber(text.substr(0, comma), values[i]) || values[i] > MaxSide)
            return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view {};
    }
    out = { static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
        static_cast<float>(values[3]) };
    return true;
}

// What a valued option does with its value: empty when it took it, else the whole message.
using TakeValue = std::string (*)(Options& o, std::string_view value);

// A row is either a switch (`flag` set, `take` null) or a valued option (`flag` null, `take` set).
// ParseOptions looks at `flag` first and then calls `take` without testing it, so a new row must
// fill in exactly one of the two.
struct OptionRow {
    OptionInfo info;
    bool Options::*flag; // a switch: what it turns on; null for an option with a value
    std::string_view needs; // a valued option given nothing: "--size needs <needs>"
    TakeValue take;
};

// Refuses only an empty value, as "--report=" gives; whether the file exists or can be written is
// not looked at here. The target gets its own copy of the text.
std::string NeedsFile(std::string_view name, std::string_view value, std::string& target, std::string_view what)
{
    if (value.empty())
        return std::string(name) + " needs " + std::string(what);
    target = std::string(value);
    return {};
}

// The command line, in the order --help lists it. The manual page (packaging/wardhopper.6) names
// every option here; a test keeps the two in step.
const OptionRow Rows[] = {
    { { "--headless", "", "", "run without a display or GL (needs --frames)" }, &Options::headless, "", nullptr },
    { { "--frames", "", "N",
          "run N frames, then exit (frames of 1/60 s when headless or\n"
          "taking a screenshot)" },
        nullptr, "a number of frames",
        [](Options& o, std::string_view value) -> std::string {
            if (!ParseNumber(value, o.frames) || o.frames < 1 || o.frames > MaxFrames)
                return "--frames needs a whole number from 1 to " + std::to_string(MaxFrames) + ", not "
                    + Quoted(value);
            return {};
        } },
    { { "--screenshot", "", "FILE",
          "render offscreen and write the last frame to FILE as PNG\n"
          "(needs --frames)" },
        nullptr, "a file name",
        [](Options& o, std::string_view value) {
            // `take` is handed the value alone, so each row repeats its own name and need for the
            // message; keep them the same as the row's other fields.
            return NeedsFile("--screenshot", value, o.screenshotPath, "a file name");
        } },
    { { "--size", "", "WxH", "window and screenshot size in pixels (default 540x960)" }, nullptr,
        "a size such as 540x960",
        [](Options& o, std::string_view value) -> std::string {
            if (!ParseSize(value, o.width, o.height))
                return "--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(MaxSide)
                    + " (like 540x960), not " + Quoted(value);
            return {};
        } },
    { { "--seed", "", "N", "seed for random numbers (default: a fresh seed, logged)" }, nullptr, "a number",
        [](Options& o, std::string_view value) -> std::string {
            // Parsed into a local so that o.seed stays unset until a number is accepted. Zero is a
            // seed like any other, distinct from no seed given.
            std::uint64_t seed = 0;
            if (!ParseNumber(value, seed))
                return "--seed needs a whole number from 0 to "
                    + std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " + Quoted(value);
            o.seed = seed;
            return {};
        } },
    { { "--settings", "", "PATH", "stored-settings file (default: the per-user data directory)" }, nullptr,
        "a file path",
        [](Options& o, std::string_view value) {
            return NeedsFile("--settings", value, o.settingsPath, "a file path");
        } },
    { { "--city", "", "PATH", "city layout to play (default: the shipped assets/city.json)" }, nullptr, "a file path",
        [](Options& o, std::string_view value) { return NeedsFile("--city", value, o.cityPath, "a file path"); } },
    { { "--demo", "", "", "show the engine demo scene instead of the game" }, &Options::demo, "", nullptr },
    { { "--autoplay", "", "",
          "let the built-in player play, by the same touches a person makes\n"
          "(with --headless --frames N for a soak or balance run)" },
        &Options::autoplay, "", nullptr },
    { { "--report", "", "FILE", "write a JSON summary of the run to FILE at exit" }, nullptr, "a file name",
        [](Options& o, std::string_view value) { return NeedsFile("--report", value, o.reportPath, "a file name"); } },
    { { "--check", "", "",
          "check the game's invariants after every frame; a broken one\n"
          "is logged and ends the run with status 3" },
        &Options::check, "", nullptr },
    { { "--record", "", "FILE", "record the seed, each frame's time step and every touch to FILE" }, nullptr,
        "a file name",
        [](Options& o, std::string_view value) { return NeedsFile("--record", value, o.recordPath, "a file name"); } },
    { { "--replay", "", "FILE",
          "play a recording again (headless, with its frames; --frames N\n"
          "stops earlier)" },
        nullptr, "a file name",
        [](Options& o, std::string_view value) { return NeedsFile("--replay", value, o.replayPath, "a file name"); } },
    { { "--window", "", "", "with --replay: show the replay in a window" }, &Options::replayWindow, "", nullptr },
    { { "--trace", "", "FILE",
          "write one line of game state a frame to FILE (positions,\n"
          "money, the random generator), to find where two runs part" },
        nullptr, "a file name",
        [](Options& o, std::string_view value) { return NeedsFile("--trace", value, o.tracePath, "a file name"); } },
    { { "--gles", "", "", "draw on an OpenGL ES 3.0 context, as phones do" }, &Options::gles, "", nullptr },
    { { "--safe-area", "", "T,R,B,L",
          "pixels at the top, right, bottom and left edges that the\n"
          "screen layout keeps its controls out of (a notch)" },
        nullptr, "the insets T,R,B,L in pixels",
        [](Options& o, std::string_view value) -> std::string {
            Kiln::SafeAreaInsets insets;
            if (!ParseInsets(value, insets))
                return "--safe-area needs four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, each 0 to "
                    + std::to_string(MaxSide) + " (like 80,0,40,0), not " + Quoted(value);
            o.safeArea = insets;
            return {};
        } },
    { { "--log-level", "", "LEVEL",
          "least severe lines logged: error, warning, info (default) or\n"
          "debug (adds each value the settings store makes durable);\n"
          "logs go to standard error and to wardhopper.log beside the\n"
          "settings file (the last runs are kept as wardhopper.N.log)" },
        nullptr, "a level: error, warning, info or debug",
        [](Options& o, std::string_view value) -> std::string {
            if (!Kiln::ParseLogLevel(value, o.logLevel))
                return "--log-level needs error, warning, info or debug, not " + Quoted(value);
            return {};
        } },
    { { "--version", "", "", "show the version" }, &Options::version, "", nullptr },
    { { "--help", "-h", "", "show this list" }, &Options::help, "", nullptr },
};

// Matches whole names only, with no abbreviations. The result points into the static table, so it
// stays valid for the whole run.
const OptionRow* FindRow(std::string_view name)
{
    for (const OptionRow& row : Rows)
        if (row.info.name == name || (!row.info.alias.empty() && row.info.alias == name))
            return &row;
    return nullptr;
}

// Exit statuses, as --help and the manual page give them.
constexpr ExitStatus Statuses[] = {
    { 0, "on success" },
    { 1,
        "when the game cannot run (no display, unreadable settings, a city layout that is missing or has errors, a "
        "screenshot, recording, trace or report that cannot be written)" },
    { 2, "for a bad command line or a malformed replay file" },
    { 3, "when --check finds a broken invariant" },
};

} // namespace

std::span<const OptionInfo> OptionTable()
{
    // Copied out of the rows once, on the first call, because a span needs the infos side by side.
    // Being static, the list outlives every span handed out.
    static const std::vector<OptionInfo> infos = [] {
        std::vector<OptionInfo> list;
        for (const OptionRow& row : Rows)
            list.push_back(row.info);
        return list;
    }();
    return infos;
}

std::span<const ExitStatus> ExitStatuses()
{
    return Statuses;
}

// When `error` is set, the options hold whatever was taken before the problem, so callers must
// look at `error` first. An option given twice keeps its last value.
ParseResult ParseOptions(std::span<const std::string_view> args)
{
    ParseResult result;
    Options& o = result.options;
    // Help is looked for across the whole line before anything is parsed, so "--frames x --help"
    // shows the list rather than an error. It also wins where it stands as another option's value,
    // and over --version.
    for (std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return result;
        }
    for (std::string_view arg : args)
        if (arg == "--version") {
            o.version = true;
            return result;
        }

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--report=a=b.json" names the file "a=b.json". A
        // single-dash argument is not split.
        if (arg.starts_with("--")) {
            const std::size_t eq = arg.find('=');
            if (eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                // An empty value after '=' still counts as given: "--seed=" is refused by the
                // row's own function instead of swallowing the next argument.
                inlineValue = arg.substr(eq + 1);
            }
        }

        const OptionRow* row = FindRow(name);
        if (!row) {
            result.error
                = arg.starts_with("-") ? "unknown option " + Quoted(name) : "unexpected argument " + Quoted(arg);
            return result;
        }
        if (row->flag) {
            // Refused so that "--demo=0" does not turn the demo on.
            if (inlineValue) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
            o.*(row->flag) = true;
            continue;
        }
        // The option's value: after '=' or the next argument.
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--settings --demo" makes
            // "--demo" the path. Advancing `i` keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            result.error = std::string(name) + " needs " + std::string(row->needs);
            return result;
        }
        result.error = row->take(o, value);
        if (!result.error.empty())
            return result;
    }
    // --frames takes only 1 or more.
    const bool framesGiven = o.frames > 0;

    // A replay runs without a window unless one is asked for.
    if (o.IsReplay() && !o.replayWindow && !o.IsScreenshot())
        o.headless = true;
    // These checks must follow the step above that makes a replay headless, and only the first
    // that matches is reported. That step skips replays with --window or --screenshot, so they
    // meet the --headless conflicts below only if --headless was typed.
    if (o.replayWindow && !o.IsReplay()) {
        result.error = "--window goes with --replay (the game opens a window anyway)";
    } else if (o.replayWindow && o.headless) {
        result.error = "--window and --headless cannot be combined";
    } else if (o.IsReplay() && o.seed) {
        result.error = "--seed cannot be combined with --replay: the recording holds its seed";
    } else if (o.IsReplay() && o.demo) {
        result.error = "--replay plays the game, not the --demo scene";
    } else if (o.IsReplay()
        && (o.recordPath == o.replayPath || o.reportPath == o.replayPath || o.tracePath == o.replayPath)) {
        result.error = "--replay " + Quoted(o.replayPath) + " would be overwritten by --record, --report or --trace";
    } else if (!o.recordPath.empty() && o.recordPath == o.reportPath) {
        // Two options not given both hold an empty path and would compare equal, hence the test
        // for empty first.
        result.error = "--record and --report need two different files";
    } else if (!o.tracePath.empty() && (o.tracePath == o.recordPath || o.tracePath == o.reportPath)) {
        result.error = "--trace needs a file of its own, apart from --record and --report";
    } else if (o.headless && o.IsScreenshot()) {
        result.error = "--screenshot renders with GL and cannot be combined with --headless";
    } else if (o.autoplay && o.demo) {
        result.error = "--autoplay plays the game and cannot be combined with --demo";
    } else if (o.autoplay && o.IsReplay()) {
        result.error = "--autoplay cannot be combined with --replay: the recording holds the autopilot's touches";
    } else if (o.headless && !framesGiven && !o.IsReplay()) {
        // A replay needs no --frames, since its recording brings its own frames.
        result.error = "--headless needs --frames N (how many frames to run)";
    } else if (o.IsScreenshot() && !framesGiven) {
        result.error = "--screenshot needs --frames N (the frame to capture)";
    }
    return result;
}

// Skips argv[0], the program's name. The views point into argv, which need only last for this call
// because the options copy what they keep.
ParseResult ParseOptions(int argc, const char* const* argv)
{
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseOptions(std::span<const std::string_view>(args));
}

std::string HelpText()
{
    // Descriptions start in this column; an option too long for it puts its description two
    // spaces after.
    constexpr std::size_t Column = 23;
    std::string text = "Usage: wardhopper [options]\n"
                       "\n"
                       "With no options, opens a window and plays the game until the window is closed.\n"
                       "\n"
                       "Options:\n";
    for (const OptionInfo& option : OptionTable()) {
        std::string head = "  " + std::string(option.name);
        if (!option.alias.empty())
            head += ", " + std::string(option.alias);
        if (!option.value.empty())
            head += " " + std::string(option.value);
        // "  --demo" is 8 long and gets 15 spaces. A head of 21 is the longest that still fits,
        // with 2 spaces; the test also keeps the unsigned subtraction from wrapping below zero.
        head.append(head.size() + 2 > Column ? 2 : Column - head.size(), ' ');
        text += head;
        for (const char c : option.help) {
            text += c;
            // The later lines of a description are indented to the same column as its first.
            if (c == '\n')
                text.append(Column, ' ');
        }
        text += '\n';
    }
    // "Exit status: 0 on success, 1 when ..., 3 when ...", in lines of at most 80 columns.
    std::string paragraph = "Exit status:";
    for (std::size_t i = 0; i < ExitStatuses().size(); ++i)
        paragraph
            += (i ? ", " : " ") + std::to_string(ExitStatuses()[i].code) + " " + std::string(ExitStatuses()[i].meaning);
    paragraph += ".";
    text += "\n";
    // An offset rather than a pointer, so it stays right when `text` grows and moves its storage.
    std::size_t lineStart = text.size();
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = paragraph.find(' ', at);
        if (end == std::string::npos)
            end = paragraph.size();
        const std::string_view word(paragraph.data() + at, end - at);
        // The 1 is the space before the word: 74 columns plus a 5-letter word make exactly 80 and
        // stay, a 6-letter word starts a new line. A word on an empty line is placed whatever its
        // length.
        if (text.size() > lineStart && text.size() - lineStart + 1 + word.size() > 80) {
            text += '\n';
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += ' ';
        }
        text += word;
        // Steps over the space; after the last word this passes the end and stops the loop.
        at = end + 1;
    }
    return text + "\n";
}

std::string VersionText()
{
    return std::string("wardhopper ") + WH_VERSION;
}

// Candidates in the order they are tried. The list is never empty, as the built-in asset folder is
// added even when SDL gives no base path; ResolveCityPath relies on that.
std::vector<std::string> ShippedCityPaths()
{
    std::vector<std::string> paths;
    // SDL's base path is the executable's folder with a trailing separator; it needs no SDL_Init.
    if (char* base = SDL_GetBasePath()) {
        // SDL hands over ownership of the string, so it is copied and then freed with SDL_free.
        const std::string dir = base;
        SDL_free(base);
        // The installed layout: an executable in /usr/bin finds
        // /usr/share/wardhopper/assets/city.json. The next path serves an assets folder beside the
        // executable.
        paths.push_back(dir + "../share/wardhopper/assets/city.json");
        paths.push_back(dir + "assets/city.json");
    }
    paths.push_back(std::string(WH_ASSET_DIR) + "/city.json");
    return paths;
}

std::string ResolveCityPath(const Options& options)
{
    // A path the player gave is returned unchecked, so a mistyped one is not quietly replaced by
    // the shipped city.
    if (!options.cityPath.empty())
        return options.cityPath;
    const std::vector<std::string> paths = ShippedCityPaths();
    for (const std::string& path : paths) {
        std::error_code ignored;
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing, and the next one is tried.
        if (std::filesystem::is_regular_file(path, ignored))
            return path;
    }
    // When none exists the last candidate is returned anyway, so the caller has a path to name.
    return paths.back();
}

} // namespace Orv::Wardhopper::App
