#include "Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orv::Wardhopper::App {
namespace {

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
}

TEST(Options, EveryOptionWithItsValue)
{
    const ParseResult r = Parse({ "--screenshot", "out.png", "--frames", "30", "--size", "720x1280", "--seed",
        "18446744073709551615", "--settings", "/tmp/s.db", "--demo" });
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.screenshotPath, "out.png");
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    EXPECT_EQ(r.options.settingsPath, "/tmp/s.db");
    EXPECT_TRUE(r.options.demo);

    const ParseResult inlineValues = Parse({ "--headless", "--frames=600", "--size=100X200", "--seed=0" });
    ASSERT_TRUE(inlineValues.Ok()) << inlineValues.error;
    EXPECT_TRUE(inlineValues.options.headless);
    EXPECT_EQ(inlineValues.options.frames, 600);
    EXPECT_EQ(inlineValues.options.width, 100);
    EXPECT_EQ(inlineValues.options.height, 200);
    EXPECT_EQ(inlineValues.options.seed, 0u);
}

TEST(Options, HelpWinsOverEverythingElse)
{
    for (const auto& args :
        std::vector<std::vector<std::string_view>> { { "--help" }, { "-h" }, { "--bogus", "--help" } }) {
        const ParseResult r = Parse(args);
        EXPECT_TRUE(r.Ok()) << r.error;
        EXPECT_TRUE(r.options.help);
    }
    EXPECT_NE(HelpText().find("--headless"), std::string::npos);
    EXPECT_NE(HelpText().find("--screenshot"), std::string::npos);
}

TEST(Options, SizeUpToTheCapIsTaken)
{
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
        { { "--screenshot=" }, "--screenshot" },
        { { "--demo=1" }, "--demo" },
        { { "--headless" }, "--frames" },
        { { "--screenshot", "a.png" }, "--frames" },
        { { "--headless", "--screenshot", "a.png", "--frames", "3" }, "--headless" },
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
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
    const ParseResult r = ParseOptions(4, argv);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 2);
}

} // namespace
} // namespace Orv::Wardhopper::App
