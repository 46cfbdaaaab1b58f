/*
 * Drives the rotating file sink against real files in a temporary folder and reads them back as
 * text. Opening a sink starts a fresh file at age 0 and moves older ones up an age, and a file
 * that fills up during writing causes the same shift; files past the kept count disappear. The
 * fixture empties its folder before and after each test, and its definition points at a subfolder
 * that the sink has to create itself.
 */
#include "log/RotatingFileLogSink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Kiln {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so existence has to be checked
// separately.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RotatingFileLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::path(::testing::TempDir()) / ("rotating_log_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RotatingFileLogDef Def(std::size_t maxBytes = 1 << 20, int keep = 3)
    {
        RotatingFileLogDef def;
        def.directory = (dir / "logs").string();
        def.name = "game";
        def.maxBytes = maxBytes;
        def.keepFiles = keep;
        return def;
    }

    fs::path dir;
};

TEST_F(RotatingFileLogSinkTest, EachRunStartsAFreshFileAndKeepsTheLastFewRuns)
{
    // The sink is destroyed at the end of each pass, so five runs of the game fit in one process.
    for (int run = 0; run < 5; ++run) {
        RotatingFileLogSink sink(Def());
        ASSERT_TRUE(sink.IsOpen()) << sink.Error();
        sink.Write(LogLevel::Info, "run " + std::to_string(run));
    }
    RotatingFileLogSink reader(Def());
    // The reader's own run moved run 4 to age 1; three files are kept, so runs 0 to 2 are gone.
    EXPECT_EQ(Read(reader.FilePath(0)), "");
    EXPECT_NE(Read(reader.FilePath(1)).find("[info] run 4"), std::string::npos);
    EXPECT_NE(Read(reader.FilePath(2)).find("[info] run 3"), std::string::npos);
    EXPECT_FALSE(fs::exists(reader.FilePath(3)));
    // Counting the folder's entries also catches a leftover under a name that FilePath would not
    // give.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "logs"))
        ++files;
    EXPECT_EQ(files, 3);
}

TEST_F(RotatingFileLogSinkTest, AFullFileMovesDownAndNoFileGrowsPastItsBoundByMoreThanALine)
{
    constexpr std::size_t MaxBytes = 300;
    RotatingFileLogSink sink(Def(MaxBytes, 3));
    const std::string text(40, 'x');
    for (int i = 0; i < 100; ++i)
        sink.Write(LogLevel::Warning, text + " " + std::to_string(i));
    // Length of one line with its newline. The newest file holds two-digit numbers, so the lines
    // numbered 0 to 9 are a byte shorter and fit the bound too.
    const std::size_t lineBytes = Read(sink.Path()).find('\n') + 1;
    for (int age = 0; age < 3; ++age) {
        ASSERT_TRUE(fs::exists(sink.FilePath(age))) << age;
        EXPECT_LT(fs::file_size(sink.FilePath(age)), MaxBytes + lineBytes) << age;
    }
    EXPECT_FALSE(fs::exists(sink.FilePath(3)));
    // The newest lines are in the newest file, in order, each timed and with its level.
    const std::string newest = Read(sink.Path());
    EXPECT_NE(newest.find("Z [warning] " + text + " 99\n"), std::string::npos) << newest;
    EXPECT_LT(newest.find(" 98\n"), newest.find(" 99\n"));
}

TEST_F(RotatingFileLogSinkTest, LinesBelowTheLevelAreLeftOut)
{
    RotatingFileLogDef def = Def();
    def.minimum = LogLevel::Warning;
    RotatingFileLogSink sink(def);
    sink.Write(LogLevel::Info, "chatter");
    sink.Write(LogLevel::Error, "broken");
    // The sink is still open, so the line has to reach the file during Write, not at destruction.
    const std::string text = Read(sink.Path());
    EXPECT_EQ(text.find("chatter"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] broken"), std::string::npos) << text;
}

TEST_F(RotatingFileLogSinkTest, AFolderThatCannotBeMadeLeavesTheSinkClosedWithTheReason)
{
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // sink tries the path.
    std::ofstream(dir / "logs") << "a file where the folder should be";
    RotatingFileLogSink sink(Def());
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_NE(sink.Error().find((dir / "logs").string()), std::string::npos) << sink.Error();
    sink.Write(LogLevel::Error, "dropped"); // harmless
    EXPECT_EQ(Read((dir / "logs").string()), "a file where the folder should be");
}

} // namespace
} // namespace Kiln
