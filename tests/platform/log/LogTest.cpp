/*
 * Checks where a log line goes and which levels get through. Log's static calls write to the sink
 * of the installed Context, or to standard error when there is none, so the tests differ mainly in
 * whether a ScopedContext is alive. Sinks are also driven directly to check their level filter,
 * and the parsing of level names is checked apart from any sink. Standard error is read through
 * gtest's capture, which must start before the lines are written and is ended by reading it.
 */
#include "log/Log.h"

#include "core/Context.h"
#include "haptics/Haptics.h"
#include "storage/SettingsStore.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <utility>

namespace Kiln {
namespace {

TEST(Log, WithNoContextLinesGoToStandardErrorTaggedByLevel)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_STDERR);
    // A context still installed here would take the lines away from standard error; asserting
    // before the capture starts also means a failure leaves no capture open.
    ASSERT_FALSE(Context::HasCurrent());
    testing::internal::CaptureStderr();
    Log::Info("booting");
    Log::Warning("slow disk");
    Log::Error("no settings");
    const std::string out = testing::internal::GetCapturedStderr();
    // Each line: the UTC time to the millisecond, the level, the text.
    const std::regex lines(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[info\] booting\n)"
                           R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[warning\] slow disk\n)"
                           R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[error\] no settings\n)");
    // regex_match must consume the whole output, so an extra line, a missing one or a changed
    // order fails as well.
    EXPECT_TRUE(std::regex_match(out, lines)) << out;
}

TEST(Log, StandardErrorShowsOnlyTheLevelAskedForAndAbove)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_STDERR);
    StderrLogSink sink(LogLevel::Warning);
    testing::internal::CaptureStderr();
    sink.Write(LogLevel::Info, "chatter");
    sink.Write(LogLevel::Warning, "slow disk");
    sink.Write(LogLevel::Error, "no settings");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("chatter"), std::string::npos) << out;
    EXPECT_NE(out.find("[warning] slow disk"), std::string::npos) << out;
    EXPECT_NE(out.find("[error] no settings"), std::string::npos) << out;
}

TEST(Log, LevelNamesParseInAnyCaseAndNothingElseDoes)
{
    // "warn" and "errors" rule out matching by prefix in either direction: one is shorter than a
    // real name, the other longer.
    const std::pair<const char*, std::optional<LogLevel>> cases[] = {
        { "info", LogLevel::Info },
        { "WARNING", LogLevel::Warning },
        { "Error", LogLevel::Error },
        { "", std::nullopt },
        { "warn", std::nullopt },
        { "errors", std::nullopt },
        { "Debug", LogLevel::Debug },
        { "verbose", std::nullopt },
    };
    for (const auto& [text, expected] : cases) {
        // Starting at Error means the info, warning and debug rows pass only if the parser really
        // stores its result.
        LogLevel level = LogLevel::Error;
        EXPECT_EQ(ParseLogLevel(text, level), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(level, *expected) << text;
        }
    }
}

TEST(Log, WithAContextLinesGoToItsSinkOnly)
{
    MemorySettingsStore settings;
    RecordingHaptics haptics;
    RecordingLogSink sink;
    Context context { settings, haptics, sink };
    testing::internal::CaptureStderr();
    {
        // The capture already runs when the context goes in, so a copy of the line sent to
        // standard error would show up below.
        ScopedContext installed { context };
        Log::Warning("kept");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // An assert, not an expect, because the next lines index the first entry.
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.Lines()[0].text, "kept");
}

// Debug lines reach a sink only when it asks for them, and through a tee when either side does.
TEST(Log, DebugLinesAreKeptOnlyWhereTheSinkAsksForThem)
{
    MemorySettingsStore settings;
    RecordingHaptics haptics;
    RecordingLogSink quiet;
    RecordingLogSink chatty;
    chatty.SetMinimum(LogLevel::Debug);
    {
        // This context lives in its own block so that it is uninstalled before the tee's context
        // takes over.
        Context context { settings, haptics, quiet };
        ScopedContext installed { context };
        EXPECT_FALSE(Log::DebugEnabled());
        Log::Debug("unseen");
        EXPECT_TRUE(quiet.Lines().empty());
    }
    TeeLogSink both { quiet, chatty };
    Context context { settings, haptics, both };
    ScopedContext installed { context };
    EXPECT_TRUE(Log::DebugEnabled());
    Log::Debug("stored");
    ASSERT_EQ(chatty.Lines().size(), 1u);
    EXPECT_EQ(chatty.Lines()[0].level, LogLevel::Debug);
    // The tee let the line in because chatty wants debug, yet quiet must still be spared: each
    // side's own minimum applies again on writing.
    EXPECT_TRUE(quiet.Lines().empty());
    EXPECT_EQ(std::string(LogLevelName(LogLevel::Debug)), "debug");

    StderrLogSink info(LogLevel::Info);
    StderrLogSink debug(LogLevel::Debug);
    EXPECT_FALSE(info.Accepts(LogLevel::Debug));
    EXPECT_TRUE(debug.Accepts(LogLevel::Debug));
}

} // namespace
} // namespace Kiln
