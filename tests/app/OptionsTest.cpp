/*
 * Checks how a command line turns into an Options value and how the city file is then picked. Most
 * tests pass Parse a list of arguments without a program name and look at Ok, error and options in
 * the result; one goes through the argc and argv overload instead. A table of refused command
 * lines holds each message to naming its culprit on a single line. The last test works on the disk
 * beside the test executable, so it puts back what it changed there.
 */
#include "Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// The span points into the by-value vector, which lives until the call returns. The views in it
// refer to string literals, so they outlast the result.
ParseResult Parse(std::vector<std::string_view> args)
{
    return ParseOptions(std::span<const std::string_view>(args));
}

TEST(Options, NoArgumentsOpenTheGameWindow)
{
    const ParseResult r = Parse({});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.IsScreenshot());
    EXPECT_FALSE(r.options.demo);
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(r.options.settingsPath.empty());
    EXPECT_TRUE(r.options.cityPath.empty());
}

TEST(Options, EveryOptionWithItsValue)
{
    // The seed is 2^64 - 1, the largest 64-bit value, so a parser going through a signed or
    // floating type would fail here. The city path holds a space to show that one argument stays
    // one path.
    const ParseResult r = Parse({ "--screenshot", "out.png", "--frames", "30", "--size", "720x1280", "--seed",
        "18446744073709551615", "--settings", "/tmp/s.db", "--demo", "--city", "layouts/test city.json" });
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.screenshotPath, "out.png");
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    EXPECT_EQ(r.options.settingsPath, "/tmp/s.db");
    EXPECT_TRUE(r.options.demo);
    EXPECT_EQ(r.options.cityPath, "layouts/test city.json");

    // The other spelling, with the value after an equals sign. The size also takes a capital X,
    // and seed 0 must count as given: an empty optional does not compare equal to 0.
    const ParseResult inlineValues = Parse({ "--headless", "--frames=600", "--size=100X200", "--seed=0" });
    ASSERT_TRUE(inlineValues.Ok()) << inlineValues.error;
    EXPECT_TRUE(inlineValues.options.headless);
    EXPECT_EQ(inlineValues.options.frames, 600);
    EXPECT_EQ(inlineValues.options.width, 100);
    EXPECT_EQ(inlineValues.options.height, 200);
    EXPECT_EQ(inlineValues.options.seed, 0u);
    EXPECT_EQ(Parse({ "--city=other.json" }).options.cityPath, "other.json");
}

TEST(Options, HelpWinsOverEverythingElse)
{
    // In the last case the unknown option comes first, so parsing may not give up at the first
    // error before it has looked for help.
    for (const auto& args :
        std::vector<std::vector<std::string_view>> { { "--help" }, { "-h" }, { "--bogus", "--help" } }) {
        const ParseResult r = Parse(args);
        EXPECT_TRUE(r.Ok()) << r.error;
        EXPECT_TRUE(r.options.help);
    }
    EXPECT_NE(HelpText().find("--headless"), std::string::npos);
    EXPECT_NE(HelpText().find("--screenshot"), std::string::npos);
    EXPECT_NE(HelpText().find("--city PATH"), std::string::npos);
}

TEST(Options, SizeUpToTheCapIsTaken)
{
    // The cap is inclusive on both sides; its neighbour 8193 is refused in the table of bad
    // command lines.
    const ParseResult r = Parse({ "--size", "8192x8192" });
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.width, 8192);
    EXPECT_EQ(r.options.height, 8192);
}

TEST(Options, BadCommandLinesSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions; // the error names this
    };
    // Values are expected in quotes, so a message must show the text that was typed and not just
    // the option. Several cases sit right past a limit: 18446744073709551616 is one more than a
    // 64-bit seed can hold, and 8193 is one above the size cap. The last three rows are well
    // formed option by option but refused as combinations: headless and screenshot runs need a
    // frame count, and the two exclude each other.
    const Case cases[] = {
        { { "--bogus" }, "--bogus" },
        { { "stray" }, "stray" },
        { { "--frames" }, "--frames" },
        { { "--frames", "0" }, "'0'" },
        { { "--frames", "-5" }, "'-5'" },
        { { "--frames", "12x" }, "'12x'" },
        { { "--frames", "99999999999" }, "'99999999999'" },
        { { "--size", "540" }, "'540'" },
        { { "--size", "0x960" }, "'0x960'" },
        { { "--size", "540x" }, "'540x'" },
        { { "--size", "x960" }, "'x960'" },
        { { "--size", "540x96000" }, "'540x96000'" },
        // Far beyond any screen: refused before a GPU spends gigabytes on it, naming the cap.
        { { "--size", "16384x16384" }, "8192" },
        { { "--size", "540x8193" }, "8192" },
        { { "--seed", "-1" }, "'-1'" },
        { { "--seed", "18446744073709551616" }, "'18446744073709551616'" },
        { { "--seed", "abc" }, "'abc'" },
        { { "--settings" }, "--settings" },
        { { "--settings=" }, "--settings" },
        { { "--city" }, "--city" },
        { { "--city=" }, "--city" },
        { { "--screenshot=" }, "--screenshot" },
        { { "--demo=1" }, "--demo" },
        { { "--headless" }, "--frames" },
        { { "--screenshot", "a.png" }, "--frames" },
        { { "--headless", "--screenshot", "a.png", "--frames", "3" }, "--headless" },
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        // Rebuilds the command line so that a failure in the loop tells which row it came from.
        std::string line;
        for (std::string_view a : c.args)
            line += std::string(a) + " ";
        EXPECT_FALSE(r.Ok()) << line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << line << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

TEST(Options, ArgvSkipsTheProgramName)
{
    const char* argv[] = { "wardhopper", "--headless", "--frames", "2" };
    // The count of 4 includes the program name; were it not skipped, it would be refused as a
    // stray argument.
    const ParseResult r = ParseOptions(4, argv);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 2);
}

TEST(Options, CityIsTheGivenFileOrTheShippedOne)
{
    Options given;
    given.cityPath = "/no/such/layout.json";
    EXPECT_EQ(ResolveCityPath(given), "/no/such/layout.json") << "--city is played as given, found or not";

    // Installed places beside the executable first, the source tree's assets last.
    const std::vector<std::string> places = ShippedCityPaths();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(places[0].ends_with("/../share/wardhopper/assets/city.json")) << places[0];
    EXPECT_TRUE(places[1].ends_with("/assets/city.json")) << places[1];
    EXPECT_EQ(places[2], std::string(WH_ASSET_DIR) + "/city.json");

    // Nothing is installed beside the test executable: the build finds the source tree's file.
    ASSERT_FALSE(std::filesystem::exists(places[0]));
    // An assertion rather than an expectation: the steps below overwrite and then delete this
    // path, so the test must stop if a file is already there.
    ASSERT_FALSE(std::filesystem::exists(places[1]));
    EXPECT_EQ(ResolveCityPath(Options {}), places[2]);
    EXPECT_TRUE(std::filesystem::is_regular_file(places[2]));

    // A copy beside the executable wins over the source tree.
    const std::filesystem::path beside = std::filesystem::path(places[1]).parent_path();
    // True only if a directory was really created, which later decides whether the test may remove
    // it.
    const bool made = std::filesystem::create_directories(beside);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // path is resolved.
    std::ofstream(places[1]) << "{}";
    EXPECT_EQ(ResolveCityPath(Options {}), places[1]);
    // The file goes first because remove deletes a directory only when it is empty. A copy left
    // behind would also stop the next run at the assertion above.
    std::filesystem::remove(places[1]);
    if (made)
        std::filesystem::remove(beside);
}

} // namespace
} // namespace Orv::Wardhopper::App
