// The command line's options for phones' ways on the desktop, the log and the version.
#include "Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// Arguments are given without a program name, as the span overload expects.
ParseResult Parse(std::vector<std::string_view> args)
{
    return ParseOptions(std::span<const std::string_view>(args));
}

TEST(PlatformOptions, DefaultsAreTheDesktopContextNoInsetsAndInfo)
{
    const ParseResult r = Parse({});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_FALSE(r.options.gles);
    EXPECT_FALSE(r.options.safeArea.has_value());
    EXPECT_EQ(r.options.logLevel, Kiln::LogLevel::Info);
    EXPECT_FALSE(r.options.version);
}

TEST(PlatformOptions, EachWithItsValue)
{
    // The four numbers fill the insets in the order typed, which the error text spells
    // TOP,RIGHT,BOTTOM,LEFT: 88 at the top, 0 right, 34 at the bottom and 12 left. Four values
    // with only one zero would show up a swapped pair.
    const ParseResult r = Parse(
        { "--gles", "--safe-area", "88,0,34,12", "--log-level", "warning", "--screenshot", "a.png", "--frames", "2" });
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.gles);
    ASSERT_TRUE(r.options.safeArea.has_value());
    EXPECT_EQ(*r.options.safeArea, (Kiln::SafeAreaInsets { 88.0f, 0.0f, 34.0f, 12.0f }));
    EXPECT_EQ(r.options.logLevel, Kiln::LogLevel::Warning);

    // Insets of all zeros are still a given value, unlike the empty optional of the defaults. The
    // level name is matched without regard to case.
    const ParseResult inlineValues = Parse({ "--safe-area=0,0,0,0", "--log-level=ERROR" });
    ASSERT_TRUE(inlineValues.Ok()) << inlineValues.error;
    EXPECT_EQ(*inlineValues.options.safeArea, Kiln::SafeAreaInsets {});
    EXPECT_EQ(inlineValues.options.logLevel, Kiln::LogLevel::Error);
}

TEST(PlatformOptions, BadValuesSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string_view> args;
        const char* named; // what the message must name
    };
    // A list must have exactly four entries, none empty or negative, each within the cap of 8192.
    // Messages quote the bad value or tell the accepted form, so both kinds of fragment appear
    // here.
    const Case cases[] = {
        { { "--safe-area" }, "--safe-area needs" },
        { { "--safe-area", "10,20,30" }, "'10,20,30'" },
        { { "--safe-area", "10,20,30,40,50" }, "'10,20,30,40,50'" },
        { { "--safe-area", "10,-20,30,40" }, "'10,-20,30,40'" },
        { { "--safe-area", "10,,30,40" }, "'10,,30,40'" },
        { { "--safe-area", "1,2,3,99999" }, "8192" },
        { { "--safe-area", "a,b,c,d" }, "TOP,RIGHT,BOTTOM,LEFT" },
        { { "--log-level", "verbose" }, "'verbose'" },
        { { "--log-level" }, "error, warning, info or debug" },
        { { "--gles=yes" }, "--gles takes no value" },
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.Ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(PlatformOptions, VersionWinsOverAllButHelp)
{
    // The unknown option stands first and must not turn the request for the version into an error.
    const ParseResult r = Parse({ "--bogus", "--version" });
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.version);
    EXPECT_TRUE(Parse({ "--version", "--help" }).options.help);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(VersionText().rfind("wardhopper ", 0), 0u) << VersionText();
    EXPECT_EQ(VersionText().find('\n'), std::string::npos);
}

} // namespace
} // namespace Orv::Wardhopper::App
