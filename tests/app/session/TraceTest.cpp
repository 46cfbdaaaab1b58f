// --trace: one line of game state a frame, the same for a recorded run and its replay, and
// tracing changes nothing in the run it watches.
#include "app/GameRun.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

using Testing::RunGame;
using Testing::TempFolder;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Trace, ARunAndItsReplayTraceAlikeAndTracingChangesNothing)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    TempFolder folder("trace");
    const std::string settings = " --settings '" + folder.File("settings.db") + "'";
    const std::string autoplay = "--headless --autoplay --frames 900 --seed 3";
    const Testing::GameResult traced = RunGame(autoplay + settings + " --record '" + folder.File("run.txt")
        + "' --report '" + folder.File("traced.json") + "' --trace '" + folder.File("run.trace") + "'");
    ASSERT_EQ(traced.status, 0) << traced.output;
    const Testing::GameResult untraced = RunGame(
        autoplay + " --settings '" + folder.File("other.db") + "' --report '" + folder.File("untraced.json") + "'");
    ASSERT_EQ(untraced.status, 0) << untraced.output;
    // The trace reads the random generator from a copy: the run it watches goes the same way.
    EXPECT_EQ(Testing::WithoutWallTime(Testing::ReadFile(folder.File("traced.json"))),
        Testing::WithoutWallTime(Testing::ReadFile(folder.File("untraced.json"))));

    const std::vector<std::string> lines = Lines(Testing::ReadFile(folder.File("run.trace")));
    ASSERT_EQ(lines.size(), 900u);
    EXPECT_EQ(lines[0].rfind("0 dt 0.0166666675 money 0 random ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[899].rfind("899 dt ", 0), 0u) << lines[899];
    // Once the city is up the positions follow, and the autopilot walks the paramedic about.
    const std::string& last = lines[899];
    ASSERT_NE(last.find(" paramedic "), std::string::npos) << last;
    ASSERT_NE(last.find(" car "), std::string::npos) << last;
    std::size_t firstWithCity = 0;
    while (firstWithCity < lines.size() && lines[firstWithCity].find(" paramedic ") == std::string::npos)
        ++firstWithCity;
    const auto paramedic = [](const std::string& line) { return line.substr(line.find(" paramedic "), 40); };
    EXPECT_NE(paramedic(lines[firstWithCity]), paramedic(last));

    const Testing::GameResult replay
        = RunGame("--replay '" + folder.File("run.txt") + "' --trace '" + folder.File("replay.trace") + "'");
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(Testing::ReadFile(folder.File("replay.trace")), Testing::ReadFile(folder.File("run.trace")));
}

TEST(Trace, AFileThatCannotBeWrittenEndsTheRunWithStatusOne)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    TempFolder folder("trace_bad");
    const Testing::GameResult run = RunGame("--headless --frames 5 --settings '" + folder.File("settings.db")
        + "' --trace '" + folder.File("no/such/folder/t.trace") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot write the trace to " + folder.File("no/such/folder/t.trace")), std::string::npos)
        << run.output;
}

} // namespace
} // namespace Orv::Wardhopper::App
