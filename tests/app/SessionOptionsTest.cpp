// The command line of reports, checks, recordings and replays.
#include "Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// Takes a vector so that each test can write its arguments as a braced list, which a span cannot
// be built from directly. The vector lives until ParseOptions returns, and the views in it point
// at string literals, which outlive the call.
ParseResult Parse(std::vector<std::string_view> args)
{
    return ParseOptions(std::span<const std::string_view>(args));
}

TEST(Options, ReportCheckAndRecordGoWithAnyRun)
{
    // Both spellings of a value are mixed here on purpose: "--report r.json" as two arguments,
    // "--record=session.txt" as one.
    const ParseResult r = Parse(
        { "--headless", "--frames", "60", "--report", "r.json", "--check", "--record=session.txt", "--seed", "3" });
    // Stops the test on a refused command line, so the checks below never read the options of a
    // failed parse.
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.reportPath, "r.json");
    EXPECT_TRUE(r.options.check);
    EXPECT_EQ(r.options.recordPath, "session.txt");
    EXPECT_FALSE(r.options.IsReplay());
    // A windowed session can be recorded too.
    EXPECT_TRUE(Parse({ "--record", "s.txt" }).Ok());
    // Any run can be traced, a replay too.
    const ParseResult traced = Parse({ "--replay", "s.txt", "--trace", "t.txt" });
    ASSERT_TRUE(traced.Ok()) << traced.error;
    EXPECT_EQ(traced.options.tracePath, "t.txt");
}

TEST(Options, AReplayRunsHeadlessWithItsOwnFramesUnlessAWindowIsAskedFor)
{
    // No --headless is given, so the flag checked below can only come from --replay; likewise
    // frames is 0 because no --frames was passed.
    const ParseResult headless = Parse({ "--replay", "s.txt", "--report", "r.json" });
    ASSERT_TRUE(headless.Ok()) << headless.error;
    EXPECT_TRUE(headless.options.IsReplay());
    EXPECT_TRUE(headless.options.headless);
    EXPECT_EQ(headless.options.frames, 0);

    const ParseResult windowed = Parse({ "--replay", "s.txt", "--window" });
    ASSERT_TRUE(windowed.Ok()) << windowed.error;
    EXPECT_FALSE(windowed.options.headless);
    EXPECT_TRUE(windowed.options.replayWindow);

    // An explicit --frames is accepted beside --replay and replaces that 0, here with 10.
    const ParseResult shorter = Parse({ "--replay=s.txt", "--frames", "10" });
    ASSERT_TRUE(shorter.Ok()) << shorter.error;
    EXPECT_EQ(shorter.options.frames, 10);
}

TEST(Options, SessionFlagsThatDoNotGoTogetherSayWhy)
{
    // Each case pairs a command line with a fragment its error must contain, so the rest of the
    // message may be reworded freely.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases {
        { { "--report" }, "--report needs a file name" },
        { { "--record=" }, "--record needs a file name" },
        { { "--check=yes" }, "--check takes no value" },
        { { "--window" }, "--window goes with --replay" },
        { { "--replay", "s.txt", "--window", "--headless" }, "--window and --headless cannot be combined" },
        { { "--replay", "s.txt", "--seed", "4" }, "--seed cannot be combined with --replay" },
        { { "--replay", "s.txt", "--demo" }, "--replay plays the game" },
        { { "--replay", "s.txt", "--record", "s.txt" }, "would be overwritten" },
        { { "--replay", "s.txt", "--report", "s.txt" }, "would be overwritten" },
        { { "--record", "x", "--report", "x" }, "two different files" },
        { { "--trace" }, "--trace needs a file name" },
        { { "--replay", "s.txt", "--trace", "s.txt" }, "would be overwritten" },
        { { "--record", "x", "--trace", "x" }, "--trace needs a file of its own" },
        { { "--report", "x", "--trace=x" }, "--trace needs a file of its own" },
    };
    for (const auto& [args, says] : cases) {
        const ParseResult r = Parse(args);
        // args[0] names the failing case, so no case may have an empty argument list. EXPECT lets
        // the remaining cases run after a failure.
        EXPECT_FALSE(r.Ok()) << args[0];
        EXPECT_NE(r.error.find(says), std::string::npos) << r.error;
    }
}

} // namespace
} // namespace Orv::Wardhopper::App
