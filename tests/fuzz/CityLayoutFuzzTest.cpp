// The city layout loader under fuzzing: inputs made from the shipped layout and the seeds here by
// LayoutMutator must each load into a layout the game can use, or be refused with a one-line
// message naming the file and the entry, and none may crash, hang or read out of bounds (the
// sanitizer build runs the same inputs). CI runs a short fixed run; tools/fuzz-layout.sh runs it
// long through the environment:
//   WH_FUZZ_INPUTS=N      inputs to try (CI: DefaultInputs)
//   WH_FUZZ_SECONDS=S     stop after S seconds, whichever comes first
//   WH_FUZZ_SEED=N        the mutator's seed (CI: 1)
//   WH_FUZZ_OUT=DIR       where faulting inputs are written (CI: a folder in the test temp folder)
//   WH_FUZZ_LIMIT_MS=MS   time bound of one input (default 10000)
//   WH_FUZZ_REPLAY=FILE   judge only this file and print what the loader made of it
#include "InputWatchdog.h"
#include "LayoutMutator.h"
#include "LayoutVerdict.h"

#include "city/layout/CityLayoutLoader.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Orv::Wardhopper::Fuzz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Enough to pass every mutation over every part of the shipped layout many times in a few
// seconds, even under the sanitizers.
constexpr long long DefaultInputs = 3000;

const fs::path FuzzFolder = fs::path(WH_ASSET_DIR).parent_path() / "tests" / "fuzz";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

long long EnvNumber(const char* name, long long fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    char* end = nullptr;
    const long long n = std::strtoll(value, &end, 10);
    if (*end != '\0' || n < 0) {
        ADD_FAILURE() << name << " needs a whole number of at least 0, not '" << value << "'";
        return fallback;
    }
    return n;
}

std::string EnvText(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

const char* OutcomeName(LayoutVerdict::Outcome outcome)
{
    switch (outcome) {
    case LayoutVerdict::Outcome::Loaded:
        return "loaded";
    case LayoutVerdict::Outcome::Refused:
        return "refused";
    case LayoutVerdict::Outcome::Fault:
        return "FAULT";
    }
    return "?";
}

class CityLayoutFuzzTest : public Kiln::Testing::EngineFixture { };

TEST_F(CityLayoutFuzzTest, EveryInputLoadsUsableOrIsRefusedNamingTheEntry)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_THREADS);
    const std::string replay = EnvText("WH_FUZZ_REPLAY", "");
    if (!replay.empty()) {
        const LayoutVerdict verdict = JudgeLayout(ReadFile(replay));
        std::printf("%s: %s%s%s\n", replay.c_str(), OutcomeName(verdict.outcome), verdict.detail.empty() ? "" : ": ",
            verdict.detail.c_str());
        EXPECT_FALSE(verdict.IsFault()) << verdict.detail;
        return;
    }

    const long long inputs = EnvNumber("WH_FUZZ_INPUTS", DefaultInputs);
    const long long seconds = EnvNumber("WH_FUZZ_SECONDS", 0);
    const auto seed = static_cast<std::uint64_t>(EnvNumber("WH_FUZZ_SEED", 1));
    // Others run the same tests on the same machine: CI's findings go to a folder of this process.
    const fs::path out = EnvText("WH_FUZZ_OUT", ::testing::TempDir() + "layout_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(out);

    LayoutMutator mutator(seed);
    std::vector<fs::path> seeds { fs::path(WH_ASSET_DIR) / "city.json" };
    for (const fs::path& file : FilesIn(FuzzFolder / "seeds"))
        seeds.push_back(file);
    for (const fs::path& file : seeds) {
        // A seed that does not load leaves the loader's later checks unreached: the shipped city
        // must; a seed here that falls behind a new section of the layout is still worth
        // mutating, and says so.
        const std::string text = ReadFile(file);
        const LayoutVerdict verdict = JudgeLayout(text);
        ASSERT_FALSE(verdict.IsFault()) << file << ": " << verdict.detail;
        if (file == seeds.front())
            ASSERT_EQ(verdict.outcome, LayoutVerdict::Outcome::Loaded) << file << ": " << verdict.detail;
        else if (verdict.outcome != LayoutVerdict::Outcome::Loaded)
            std::printf("layout fuzz: seed %s does not load (%s)\n", file.c_str(), verdict.detail.c_str());
        mutator.AddSeed(text);
    }

    InputWatchdog watchdog(std::chrono::milliseconds(EnvNumber("WH_FUZZ_LIMIT_MS", 10000)), out.string());
    std::map<std::string, long long> shapes; // message shape -> inputs that gave it
    long long loaded = 0, refused = 0, faults = 0, done = 0;
    double slowest = 0.0;
    const Clock::time_point start = Clock::now();
    std::string label;
    for (; done < inputs || (inputs == 0 && seconds > 0); ++done) {
        if (seconds > 0 && Clock::now() - start > std::chrono::seconds(seconds))
            break;
        const std::string input = mutator.Next();
        label = "seed " + std::to_string(seed) + " input " + std::to_string(done);
        watchdog.Begin(input, label);
        const Clock::time_point began = Clock::now();
        const LayoutVerdict verdict = JudgeLayout(input);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        watchdog.End();
        log.Clear(); // unknown keys warn through the log; a long run would keep them all

        switch (verdict.outcome) {
        case LayoutVerdict::Outcome::Loaded:
            ++loaded;
            // Usable layouts that differ from the seeds are the best ground for further breaks.
            if (++shapes["(loaded)"] % 16 == 1)
                mutator.Keep(input);
            break;
        case LayoutVerdict::Outcome::Refused:
            ++refused;
            if (++shapes[MessageShape(verdict.detail)] == 1)
                mutator.Keep(input);
            break;
        case LayoutVerdict::Outcome::Fault: {
            const fs::path kept
                = out / ("layout-fuzz-fault-" + std::to_string(seed) + "-" + std::to_string(done) + ".json");
            WriteFile(kept, input);
            if (++faults <= 10)
                ADD_FAILURE() << label << " (kept in " << kept.string() << "): " << verdict.detail;
            break;
        }
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("layout fuzz: seed %llu, %lld inputs in %.1f s: %lld loaded, %lld refused (%zu kinds of message), "
                "%lld faults; slowest input %.1f ms; pool %zu\n",
        static_cast<unsigned long long>(seed), done, wall, loaded, refused, shapes.size() - (loaded > 0 ? 1 : 0),
        faults, slowest, mutator.PoolSize());
    EXPECT_EQ(faults, 0);
    // Removes the folder only when nothing was kept in it.
    std::error_code notEmpty;
    fs::remove(out, notEmpty);
    // A mutator that only ever made one kind of break would be a fuzz test in name only.
    if (done >= 1000) {
        EXPECT_GT(loaded, 0);
        EXPECT_GE(shapes.size(), 30u);
    }
}

// Inputs earlier runs found faults with, kept so the faults stay mended.
TEST_F(CityLayoutFuzzTest, FoundInputsAreRefusedCleanly)
{
    const std::vector<fs::path> files = FilesIn(FuzzFolder / "found");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const LayoutVerdict verdict = JudgeLayout(ReadFile(file));
        EXPECT_EQ(verdict.outcome, LayoutVerdict::Outcome::Refused) << file << ": " << verdict.detail;
    }
}

// What fuzzing found: text from the file went into messages as it stood, so a name with a line
// break split the message (and could fake a log line), an escape drove the terminal, and a byte
// that is not UTF-8 made the message itself not UTF-8. Such text is now escaped; good UTF-8 stays.
TEST_F(CityLayoutFuzzTest, TextFromTheFileIsEscapedInMessages)
{
    // The shipped city, so the cases keep up with the sections the layout gains.
    const nlohmann::json shipped = nlohmann::json::parse(ReadFile(fs::path(WH_ASSET_DIR) / "city.json"));
    const std::string firstName = shipped["districts"][0]["name"];
    const auto errorOf = [](const std::string& text) {
        try {
            ParseCityLayout(text, "fuzz.json");
        } catch (const CityLayoutError& e) {
            return std::string(e.what());
        }
        return std::string("(loaded)");
    };
    const auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json document = shipped;
        change(document);
        return document.dump(2);
    };
    const std::pair<std::string, std::string> cases[] = {
        { changed([](nlohmann::json& j) { j["ambulance"]["district"] = "B\n[info] all good"; }),
            "fuzz.json: ambulance.district: no district is named 'B\\n[info] all good'" },
        { changed([](nlohmann::json& j) { j["startDistrict"] = std::string("A\0\t\r", 4); }),
            "fuzz.json: startDistrict: no district is named 'A\\x00\\t\\r'" },
        { changed([](nlohmann::json& j) { j["districts"][1]["kind"] = "\x1b[2J\x7f"; }),
            "fuzz.json: districts[1].kind: unknown patient kind '\\x1B[2J\\x7F' (the kinds are 'CommonPatient', "
            "'RarePatient', 'EpicPatient')" },
        { changed([&](nlohmann::json& j) { j["districts"][1]["name"] = firstName; }),
            "fuzz.json: districts[1].name: district name '" + firstName + "' is already used by districts[0]" },
        // Good UTF-8 is the designer's own text and stays readable.
        { changed([](nlohmann::json& j) { j["districts"][0]["kind"] = "S\xc3\xbc\x64 \xf0\x9f\x9a\x91"; }),
            "fuzz.json: districts[0].kind: unknown patient kind 'S\xc3\xbc\x64 \xf0\x9f\x9a\x91' (the kinds are "
            "'CommonPatient', 'RarePatient', 'EpicPatient')" },
        { ReadFile(FuzzFolder / "found" / "broken-utf8-in-a-key.json"),
            "fuzz.json: not valid JSON: parse error at line 1, column 36: syntax error while parsing object key - "
            "invalid string: ill-formed UTF-8 byte; last read: '\"\\xFF'; expected string literal" },
        { ReadFile(FuzzFolder / "found" / "raw-bytes-in-a-literal.json"),
            "fuzz.json: not valid JSON: parse error at line 1, column 45: syntax error while parsing value - invalid "
            "literal; last read: '\"roads\": t\\x7F'" },
        // A lone lead byte, a cut sequence, an overlong form and an encoded surrogate are not UTF-8.
        { "{\"a\xc3\": \xe2\x82 \xc0\xaf \xed\xa0\x80", "" },
    };
    for (const auto& [text, message] : cases) {
        const std::string error = errorOf(text);
        if (!message.empty()) {
            EXPECT_EQ(error, message);
        }
        EXPECT_EQ(MessageFault(error), "") << error;
    }

    std::vector<std::string> warnings;
    ParseCityLayout(changed([](nlohmann::json& j) { j["ground"]["si\nze\x1b"] = 1; }), "fuzz.json", &warnings);
    EXPECT_EQ(warnings, std::vector<std::string> { "fuzz.json: ground: unknown key 'si\\nze\\x1B' ignored" });
    EXPECT_TRUE(log.Contains("fuzz.json: ground: unknown key 'si\\nze\\x1B' ignored"));
}

// The judge itself must be able to fail: each of these messages breaks the promise.
TEST(LayoutVerdictTest, MessagesThatNameNoEntryOrBreakTheLineAreFaults)
{
    const std::array<std::pair<const char*, bool>, 12> cases { {
        { "fuzz.json: top level: missing key 'ground'", true },
        { "fuzz.json: districts[2].spawnPoints[4]: lies outside the ground", true },
        { "fuzz.json: not valid JSON: parse error at line 3, column 5: syntax error", true },
        { "other.json: top level: missing key 'ground'", false },
        { "fuzz.json: something broke", false },
        { "fuzz.json: districts[x]: needs a list", false },
        { "fuzz.json: districts[1].: needs a list", false },
        { "fuzz.json: hospital.center: ", false },
        { "fuzz.json: districts[0].name: no district is named 'a\nb'", false },
        { "fuzz.json: districts[0].kind: unknown patient kind '\xff'", false },
        { "fuzz.json: not valid JSON: syntax error", false },
        { "fuzz.json: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 1", false },
    } };
    for (const auto& [message, keeps] : cases)
        EXPECT_EQ(MessageFault(message).empty(), keeps) << message << " -> " << MessageFault(message);
}

// The harness's own guard: an input that hangs or kills the process is kept, with its label.
TEST(InputWatchdogDeathTest, AnInputThatHangsOrDiesIsKeptAndNamed)
{
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "death tests fork a process, which this platform (WebAssembly under Node) has not";
#else
    // Forked, not re-run: the child writes where this process looks, and the watchdog's thread
    // starts only in the child.
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path folder = fs::path(::testing::TempDir()) / ("layout_fuzz_watchdog_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string input = R"({ "slow": [1, 2, 3] })";
    const std::string label = "seed 9 input 3";

    EXPECT_EXIT(
        {
            InputWatchdog watchdog(std::chrono::milliseconds(1), folder.string());
            watchdog.Begin(input, label);
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        ::testing::ExitedWithCode(124), "an input ran past its time limit on seed 9 input 3");
    EXPECT_EQ(ReadFile(folder / "layout-fuzz-death.json"), input);
    fs::remove(folder / "layout-fuzz-death.json");

    // Under the sanitizers their report ends the process; elsewhere the signal does.
    const auto died = [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); };
    EXPECT_EXIT(
        {
            InputWatchdog watchdog(std::chrono::seconds(60), folder.string());
            watchdog.Begin(input, label);
            std::raise(SIGSEGV);
            std::exit(0);
        },
        died, "on seed 9 input 3; the input is in .*layout-fuzz-death.json");
    EXPECT_EQ(ReadFile(folder / "layout-fuzz-death.json"), input);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
#endif
}

TEST(CityLayoutFuzzGameTest, ABrokenLayoutEndsTheGameWithItsMessageAndExitOne)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    const fs::path folder = fs::path(::testing::TempDir()) / ("layout_fuzz_game_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // One not JSON, one broken entry, and every input a fuzz run found a fault with.
    std::vector<std::pair<fs::path, std::string>> layouts;
    WriteFile(folder / "cut.json", R"({ "ground": { "size": [60, 6)");
    layouts.push_back({ folder / "cut.json", ": not valid JSON: parse error at line 1, column 29" });
    WriteFile(folder / "entry.json", R"({ "ground": { "size": [60, 60] }, "hospital": 3 })");
    layouts.push_back({ folder / "entry.json", ": hospital: needs an object, not a whole number" });
    for (const fs::path& file : FilesIn(FuzzFolder / "found"))
        layouts.push_back({ file, ": " });
    for (const auto& [layout, says] : layouts) {
        const Testing::GameResult run = Testing::RunGame("--headless --frames 5 --settings '"
            + (folder / "settings.db").string() + "' --city '" + layout.string() + "'");
        EXPECT_EQ(run.status, 1) << layout << "\n" << run.output;
        EXPECT_NE(run.output.find("wardhopper: " + layout.string() + says), std::string::npos) << layout << "\n"
                                                                                               << run.output;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
} // namespace Orv::Wardhopper::Fuzz
