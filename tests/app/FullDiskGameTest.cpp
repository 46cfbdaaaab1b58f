// The game on a disk that fills up while it plays: the autopilot plays on, every value the game
// wrote is read back from memory, each key's failure is logged once, and once there is room again
// the next write stores everything, with nothing stored before lost on the way.
#include "AppServices.h"
#include "FrameHook.h"
#include "autopilot/AutopilotDriver.h"
#include "checks/Invariants.h"

#include "city/GameScenes.h"
#include "economy/MoneyHandler.h"
#include "platform/storage/FailingVfs.h"
#include "platform/storage/StoreFixture.h"
#include "scene/SceneManager.h"
#include "storage/SqliteSettingsStore.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

constexpr const char* MoneyKey = "DataValue MoneyDataKey";

class FullDiskGame : public Kiln::Testing::EngineFixture {
protected:
    FullDiskGame()
    {
        store = std::make_unique<Kiln::SqliteSettingsStore>(path);
        store->SetInt("IsTutorialComplete", 1);
        context.SetSettings(*store);
        Wardhopper::Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        StartAutopilot(engine);
        MoneyHandler::OnValueAdded().Subscribe([this](int amount) { earned += amount; });
    }
    ~FullDiskGame() override
    {
        // The engine outlives this fixture's members: leave it a store that does.
        context.SetSettings(settings);
    }

    // Plays `seconds` of game time with the invariants checked after every frame.
    void Play(int seconds)
    {
        FrameHook* const hooks[] = { &invariants };
        for (int frame = 0; frame < seconds * 60; ++frame)
            if (RunHookedFrame(engine, FrameTime, hooks) >= 0) {
                FAIL() << invariants.Breach()->invariant << ": " << invariants.Breach()->objects;
            }
    }

    // The money in the file as a restarted game would find it, read on the real disk.
    int MoneyOnDisk()
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        int money = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfs.RealName()) == SQLITE_OK
            && sqlite3_prepare_v2(
                   db, "SELECT value FROM settings WHERE key = 'DataValue MoneyDataKey'", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            money = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return money;
    }

    // How often each key's failure was logged.
    std::map<std::string, int> FailuresByKey() const
    {
        std::map<std::string, int> found;
        for (const Kiln::RecordingLogSink::Line& line : log.Lines()) {
            if (line.level != Kiln::LogLevel::Error || line.text.find("Settings: could not store") != 0)
                continue;
            const std::size_t open = line.text.find('"');
            const std::size_t close = line.text.find('"', open + 1);
            ++found[line.text.substr(open + 1, close - open - 1)];
        }
        return found;
    }

    StorageTest::TempDir dir;
    std::string path = dir / "settings.db";
    StorageTest::FailingVfs vfs;
    std::unique_ptr<Kiln::SqliteSettingsStore> store;
    Invariants invariants;
    int earned = 0;
};

TEST_F(FullDiskGame, PlayGoesOnWhileTheDiskIsFullAndEverythingIsStoredOnceThereIsRoom)
{
    Play(60);
    ASSERT_GT(earned, 0) << "the autopilot earned nothing in its first minute";
    ASSERT_EQ(store->UnsavedCount(), 0u);
    const int storedBefore = MoneyOnDisk();
    ASSERT_EQ(storedBefore, MoneyHandler::MoneyData().Value());

    vfs.SetMode(StorageTest::FailingVfs::Mode::DiskFull);
    const int earnedBefore = earned;
    Play(120);
    EXPECT_GT(earned, earnedBefore) << "the game stopped earning when the disk filled";
    EXPECT_GT(store->UnsavedCount(), 0u);
    // Play reads what it wrote; the file still holds what was stored before, whole.
    EXPECT_EQ(store->GetInt(MoneyKey, -1), MoneyHandler::MoneyData().Value());
    EXPECT_EQ(MoneyOnDisk(), storedBefore);
    const std::map<std::string, int> failures = FailuresByKey();
    EXPECT_EQ(failures.count(MoneyKey), 1u);
    for (const auto& [key, times] : failures)
        EXPECT_EQ(times, 1) << key << " was reported " << times << " times";

    vfs.SetMode(StorageTest::FailingVfs::Mode::Working);
    // The app going to the background retries at once; so would the game's next write.
    store->Save();
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(MoneyOnDisk(), MoneyHandler::MoneyData().Value());
    Play(30);
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(FailuresByKey(), failures) << "failures logged after the disk worked again";

    Kiln::SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt(MoneyKey, -1), MoneyHandler::MoneyData().Value());
    EXPECT_EQ(reopened.GetInt("IsTutorialComplete"), 1);
}

// The disk stays full to the end: the run's end says how much could not be stored and why.
TEST(FullDiskExit, WhatCouldNotBeStoredIsSaidAtTheEnd)
{
    StorageTest::TempDir dir;
    StorageTest::FailingVfs vfs;
    Options options;
    options.settingsPath = dir / "settings.db";
    AppServices services(options, false);
    services.Context().Settings().SetInt("Kept", 1);
    EXPECT_EQ(services.UnstoredAtExit(), "");
    vfs.SetMode(StorageTest::FailingVfs::Mode::DiskFull);
    services.Context().Settings().SetInt("Money", 80);
    services.Context().Settings().SetInt("HospitalLevel", 4);
    EXPECT_EQ(services.UnstoredAtExit(), "2 changes of this game could not be stored in " + options.settingsPath
            + " (database or disk is full); the progress they hold is lost");
    vfs.SetMode(StorageTest::FailingVfs::Mode::Working);
    EXPECT_EQ(services.UnstoredAtExit(), "");
}

} // namespace
} // namespace Orv::Wardhopper::App
