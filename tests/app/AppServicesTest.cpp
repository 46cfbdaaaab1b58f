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

// The store plays from its copy of the file, so a second game on the same file would overwrite the
// first one's money and purchases with its own: it is refused, and only while the first one runs.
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

// The refused game leaves the running one's logs alone (no rotation, however often it is
// refused), and a link to the file, symbolic or hard, is the same file: refused too.
TEST_F(AppServicesTest, ARefusedGameTouchesNoLogAndLinksToTheFileAreRefused)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    AppServices first(options, false);
    const fs::path log = directory / (std::string(AppServices::LogFileName) + ".log");
    Kiln::Log::Info("the first game's line");
    const fs::path other = directory / "other";
    fs::create_directories(other);
    fs::create_symlink(options.settingsPath, other / "symbolic.db");
    fs::create_hard_link(options.settingsPath, other / "hard.db");
    fs::create_symlink(directory, directory / "folder-link");
    const std::string spellings[] = { options.settingsPath, (other / "symbolic.db").string(),
        (other / "hard.db").string(), (directory / "folder-link" / "settings.db").string(),
        (directory / "." / "settings.db").string() };
    for (const std::string& settings : spellings)
        for (int again = 0; again < 2; ++again) {
            const Testing::GameResult second = Testing::RunGame("--headless --frames 3 --settings '" + settings + "'");
            EXPECT_EQ(second.status, 1) << settings << ": " << second.output;
            EXPECT_NE(second.output.find("is in use by another wardhopper"), std::string::npos)
                << settings << ": " << second.output;
        }
    Kiln::Log::Info("the first game's line after the refusals");
    EXPECT_FALSE(fs::exists(directory / (std::string(AppServices::LogFileName) + ".1.log")));
    EXPECT_FALSE(fs::exists(other / (std::string(AppServices::LogFileName) + ".log")));
    const std::string kept = Read(log);
    EXPECT_NE(kept.find("the first game's line\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("the first game's line after the refusals"), std::string::npos) << kept;
}

// A replay takes no lock (it plays from memory), so it may run beside a game on the same folder:
// it logs to standard error only and leaves that game's log files as they are, however often.
TEST_F(AppServicesTest, AReplayBesideAGameLeavesItsLogsAlone)
{
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    AppServices first(options, false);
    const fs::path log = directory / (std::string(AppServices::LogFileName) + ".log");
    Kiln::Log::Info("the game's line");
    Options replay = options;
    replay.replayPath = (directory / "session.txt").string();
    for (int again = 0; again < 2; ++again) {
        AppServices beside(replay, false);
        EXPECT_EQ(beside.LogFilePath(), "");
        Kiln::Log::Info("the replay's line");
    }
    Kiln::Log::Info("the game's line after the replays");
    EXPECT_FALSE(fs::exists(directory / (std::string(AppServices::LogFileName) + ".1.log")));
    EXPECT_EQ(first.LogFilePath(), log.string());
    const std::string kept = Read(log);
    EXPECT_NE(kept.find("the game's line\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("the game's line after the replays"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("the replay's line"), std::string::npos) << kept;
}

// A damaged settings file is moved aside and a fresh store started under its name: the lock goes
// to the fresh file, so a second game starting then is refused, and the file moved aside is free.
TEST_F(AppServicesTest, TheLockFollowsADamagedFileToTheFreshStoreStartedInItsPlace)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Options options;
    options.settingsPath = (directory / "settings.db").string();
    std::ofstream(options.settingsPath) << "these bytes were never a settings store";
    AppServices first(options, false);
    first.Context().Settings().SetInt("Kept", 5);
    fs::path movedAside;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        if (entry.path().filename().string().starts_with("settings.db.broken-"))
            movedAside = entry.path();
    ASSERT_FALSE(movedAside.empty()) << "the damaged file was not moved aside";

    EXPECT_THROW(SettingsFileLock again(options.settingsPath), Kiln::SettingsStoreError);
    const Testing::GameResult second
        = Testing::RunGame("--headless --frames 3 --settings '" + options.settingsPath + "'");
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another wardhopper"), std::string::npos) << second.output;
    EXPECT_NO_THROW(SettingsFileLock aside(movedAside.string()));
    EXPECT_EQ(first.Context().Settings().GetInt("Kept"), 5);
}

} // namespace
} // namespace Orv::Wardhopper::App
