#include "AppServices.h"
#include "GameRun.h"

#include "audio/SdlAudio.h"
#include "log/Log.h"
#include "storage/SettingsStoreError.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory = fs::path(::testing::TempDir()) / ("app_services_" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        unsetenv("SDL_AUDIODRIVER");
        std::error_code ec;
        fs::remove_all(directory, ec);
    }

    fs::path directory;
};

TEST_F(AppServicesTest, LinesGoToStandardErrorAndToTheLogFileBesideTheSettings)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_STDERR);
    Options options;
    options.settingsPath = (directory / "profile" / "settings.db").string();
    options.seed = 5;
    testing::internal::CaptureStderr();
    std::string logPath;
    {
        AppServices services(options, false);
        logPath = services.LogFilePath();
        Kiln::Log::Warning("a warning for the report");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logPath, (directory / "profile" / "wardhopper.log").string());
    const std::string file = Read(logPath);
    for (const std::string& text : { std::string("Z [info] wardhopper "), std::string("Z [info] settings: "),
             std::string("Z [warning] a warning for the report") }) {
        EXPECT_NE(file.find(text), std::string::npos) << text << "\n" << file;
        EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err;
    }

    // The next run starts its own file and keeps this one as the first of the old ones.
    {
        AppServices again(options, false);
    }
    EXPECT_EQ(Read(directory / "profile" / "wardhopper.1.log"), file);
}

TEST_F(AppServicesTest, TheLogLevelAppliesToBothSinks)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_STDERR);
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    options.logLevel = Kiln::LogLevel::Warning;
    testing::internal::CaptureStderr();
    {
        AppServices services(options, false);
        Kiln::Log::Info("chatter");
        Kiln::Log::Error("broken");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string file = Read(directory / "wardhopper.log");
    EXPECT_EQ(err.find("chatter"), std::string::npos) << err;
    EXPECT_EQ(file.find("chatter"), std::string::npos) << file;
    EXPECT_EQ(file.find("settings: "), std::string::npos) << file;
    EXPECT_NE(err.find("[error] broken"), std::string::npos) << err;
    EXPECT_NE(file.find("[error] broken"), std::string::npos) << file;
}

// A log file that cannot be written costs the report, not the game.
TEST_F(AppServicesTest, AnUnwritableLogFileIsSaidOnceAndTheGamePlaysOn)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_STDERR);
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    // Folders, each with something in it, where the log files should be: none can be moved
    // away or written (being root, the test cannot take write permission away instead).
    for (const char* name : { "wardhopper.log", "wardhopper.1.log", "wardhopper.2.log", "wardhopper.3.log" }) {
        fs::create_directories(directory / name);
        std::ofstream(directory / name / "keep") << "x";
    }
    testing::internal::CaptureStderr();
    {
        AppServices services(options, false);
        EXPECT_EQ(services.LogFilePath(), "");
        services.Context().Settings().SetInt("Kept", 3);
        EXPECT_EQ(services.Context().Settings().GetInt("Kept"), 3);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[warning] cannot write the log file"), std::string::npos) << err;
    EXPECT_NE(err.find("standard error only"), std::string::npos) << err;
}

// A windowed run plays through SDL's default audio device (SDL's dummy driver here: it takes
// samples and plays them nowhere); headless runs and screenshots stay silent without asking for one.
TEST_F(AppServicesTest, AWindowedRunPlaysThroughSdl)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_WINDOW);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    AppServices services(options, true);
    auto* audio = dynamic_cast<Kiln::SdlAudio*>(&services.Context().Audio());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsOpen()) << audio->Describe();
}

TEST_F(AppServicesTest, HeadlessRunsAndScreenshotsAreSilent)
{
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    {
        AppServices headless(options, false);
        EXPECT_NE(dynamic_cast<Kiln::NullAudio*>(&headless.Context().Audio()), nullptr);
    }
    options.screenshotPath = "shot.png";
    AppServices screenshot(options, true);
    EXPECT_NE(dynamic_cast<Kiln::NullAudio*>(&screenshot.Context().Audio()), nullptr);
}

// The store reads the file as the game asks, so a second game on the same file would play with
// the first one's money and purchases: it is refused, and only while the first one runs.
TEST_F(AppServicesTest, ASecondGameOnTheSameSettingsIsRefusedWhileTheFirstRuns)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    const std::string game = "--headless --frames 3 --settings '" + options.settingsPath + "'";
    {
        AppServices first(options, false);
        first.Context().Settings().SetInt("Kept", 3);
        const Testing::GameResult second = Testing::RunGame(game);
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.output.find(
                      "the settings file " + options.settingsPath + " is in use by another wardhopper that is running"),
            std::string::npos)
            << second.output;
        EXPECT_THROW(AppServices again(options, false), Kiln::SettingsStoreError);
        // A replay plays from its own values in memory: it may run beside the game.
        Options replay = options;
        replay.replayPath = (directory / "session.txt").string();
        EXPECT_NO_THROW(AppServices beside(replay, false));
        EXPECT_EQ(first.Context().Settings().GetInt("Kept"), 3);
    }
    const Testing::GameResult after = Testing::RunGame(game);
    EXPECT_EQ(after.status, 0) << after.output;
}

} // namespace
} // namespace Orv::Wardhopper::App
