// The lock after the store has opened: a damaged file moved aside and a new one started in its
// place, staged by hand, with a second game's lock standing in for the game that starts meanwhile
// (flock locks of two descriptors exclude each other within one process as between two).
#include "SettingsFileLock.h"

#include "storage/SettingsStoreError.h"
#include "support/GameProcess.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;

class SettingsFileLockTest : public ::testing::Test {
protected:
    // The store's recovery: the locked file goes aside and a new file takes its name.
    void ReplaceFile()
    {
        fs::rename(path, aside);
        std::ofstream(path) << "";
    }

    Testing::TempFolder folder { "settings_file_lock" };
    const std::string path = folder.File("settings.db");
    const std::string aside = folder.File("settings.db.broken-20270101-000000");
};

TEST_F(SettingsFileLockTest, TheLockMovesToTheNewFileAndLetsTheOldOneGo)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_FILE_LOCKS);
    SettingsFileLock lock(path);
    ASSERT_TRUE(lock.Held());
    ReplaceFile();
    lock.FollowPath(path);
    EXPECT_TRUE(lock.Held());
    EXPECT_THROW(SettingsFileLock second(path), Kiln::SettingsStoreError);
    EXPECT_NO_THROW(SettingsFileLock old(aside));
}

TEST_F(SettingsFileLockTest, AGameThatTookTheNewFileMeanwhileKeepsItAndThisOneIsRefused)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_FILE_LOCKS);
    SettingsFileLock lock(path);
    ReplaceFile();
    SettingsFileLock second(path);
    ASSERT_TRUE(second.Held());
    try {
        lock.FollowPath(path);
        ADD_FAILURE() << "two games on one store";
    } catch (const Kiln::SettingsStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("the settings file " + path + " is in use by another wardhopper"),
            std::string::npos)
            << e.what();
    }
    // The other game's lock is untouched.
    EXPECT_THROW(SettingsFileLock third(path), Kiln::SettingsStoreError);
}

TEST_F(SettingsFileLockTest, TheSameFileUnderItsNameStaysLocked)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_FILE_LOCKS);
    SettingsFileLock lock(path);
    lock.FollowPath(path);
    EXPECT_TRUE(lock.Held());
    EXPECT_THROW(SettingsFileLock second(path), Kiln::SettingsStoreError);
    // A store that left no file behind has nothing to follow.
    fs::remove(path);
    lock.FollowPath(path);
    EXPECT_TRUE(lock.Held());
}

} // namespace
} // namespace Orv::Wardhopper::App
