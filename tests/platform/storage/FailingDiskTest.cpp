// A disk that fills up, and a folder made read-only, while the store has its file open: play
// goes on with every value in memory, each key's failure is logged once, the next write retries,
// and nothing stored before is lost or damaged.
#include "storage/SqliteSettingsStore.h"

#include "AsNormalUser.h"
#include "FailingVfs.h"
#include "StoreFixture.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

using namespace StorageTest;

class FailingDisk : public StoreFixture {
protected:
    FailingVfs vfs;
    std::string path = dir / "settings.db";

    // Opens the file as a restarted game would (a hot journal left by a failed write is rolled
    // back), on the real disk, and gives the one integer `sql` reads; -1 when there is none.
    int Peek(const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        int result = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfs.RealName()) == SQLITE_OK
            && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }
    std::string Integrity()
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        std::string result = "cannot open";
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfs.RealName()) == SQLITE_OK
            && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }
    int Stored(const std::string& key)
    {
        return Peek(("SELECT value FROM settings WHERE key = '" + key + "'").c_str());
    }
    long Errors(const std::string& key) const
    {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const Kiln::RecordingLogSink::Line& l) {
            return l.level == Kiln::LogLevel::Error && l.text.find("\"" + key + "\"") != std::string::npos;
        });
    }
};

TEST_F(FailingDisk, PlayGoesOnInMemoryLogsEachKeyOnceAndStoresEverythingOnceTheDiskWorks)
{
    struct Case {
        const char* name;
        FailingVfs::Mode mode;
    };
    for (const Case& c : { Case { "disk full", FailingVfs::Mode::DiskFull },
             Case { "made read-only while running", FailingVfs::Mode::ReadOnly } }) {
        SCOPED_TRACE(c.name);
        vfs.SetMode(FailingVfs::Mode::Working);
        fs::remove(path);
        auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
        store->SetInt("Money", 10);
        store->SetInt("HospitalLevel", 1);
        store->SetString("Tutorial", "done");
        log.Clear();
        log.SetMinimum(Kiln::LogLevel::Debug);

        vfs.SetMode(c.mode);
        store->SetInt("Money", 20);
        Kiln::SettingsBatch purchase;
        purchase.SetInt("Money", 15);
        purchase.SetInt("CharacterSpeedLevel", 2);
        store->Apply(purchase);
        store->SetInt("Money", 12);
        store->DeleteKey("Tutorial");
        store->Save();

        // Play reads what it wrote; what was stored before is still read.
        EXPECT_EQ(store->GetInt("Money"), 12);
        EXPECT_EQ(store->GetInt("CharacterSpeedLevel"), 2);
        EXPECT_EQ(store->GetInt("HospitalLevel"), 1);
        EXPECT_FALSE(store->HasKey("Tutorial"));
        EXPECT_EQ(store->UnsavedCount(), 3u);
        EXPECT_EQ(Errors("Money"), 1);
        EXPECT_EQ(Errors("CharacterSpeedLevel"), 1);
        EXPECT_EQ(Errors("Tutorial"), 1);
        EXPECT_FALSE(log.Contains("Settings: stored")) << "a write that failed was logged as durable";
        // The file, as a restarted game would find it now: whole, with the values from before.
        EXPECT_EQ(Integrity(), "ok");
        EXPECT_EQ(Stored("Money"), 10);
        EXPECT_EQ(Stored("HospitalLevel"), 1);

        vfs.SetMode(FailingVfs::Mode::Working);
        store->SetInt("HospitalLevel", 2);
        EXPECT_EQ(store->UnsavedCount(), 0u);
        EXPECT_EQ(Errors("Money"), 1) << "the retry that worked must not log a failure";
        EXPECT_TRUE(log.Contains("Settings: stored \"Money\" int 12"));
        EXPECT_TRUE(log.Contains("Settings: stored \"CharacterSpeedLevel\" int 2"));
        EXPECT_TRUE(log.Contains("Settings: stored \"HospitalLevel\" int 2"));
        EXPECT_TRUE(log.Contains("Settings: deleted \"Tutorial\""));
        store.reset();

        Kiln::SqliteSettingsStore reopened(path);
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
        EXPECT_EQ(reopened.GetInt("Money"), 12);
        EXPECT_EQ(reopened.GetInt("CharacterSpeedLevel"), 2);
        EXPECT_EQ(reopened.GetInt("HospitalLevel"), 2);
        EXPECT_FALSE(reopened.HasKey("Tutorial"));
    }
}

// Each failure is logged, and kept for the game to show, with the write's own reason: not what
// the rollback after it says ("cannot rollback - no transaction is active", "not an error").
TEST_F(FailingDisk, AFailedWriteIsReportedWithItsOwnReasonUntilOneSucceeds)
{
    struct Case {
        const char* name;
        FailingVfs::Mode mode;
        const char* reason;
    };
    for (const Case& c : { Case { "disk full", FailingVfs::Mode::DiskFull, "database or disk is full" },
             Case { "made read-only while running", FailingVfs::Mode::ReadOnly, "" } }) {
        SCOPED_TRACE(c.name);
        vfs.SetMode(FailingVfs::Mode::Working);
        fs::remove(path);
        auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
        store->SetInt("Money", 10);
        EXPECT_EQ(store->WriteFailure(), "");
        log.Clear();
        vfs.SetMode(c.mode);
        store->SetInt("Money", 20);
        Kiln::SettingsBatch purchase;
        purchase.SetInt("Money", 15);
        purchase.SetInt("CharacterSpeedLevel", 2);
        store->Apply(purchase);
        store->SetInt("HospitalLevel", 3);
        store->Save();
        const std::string failure(store->WriteFailure());
        EXPECT_NE(failure, "");
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        int lines = 0;
        for (const Kiln::RecordingLogSink::Line& line : log.Lines()) {
            if (line.text.find("Settings: could not store") != 0)
                continue;
            ++lines;
            EXPECT_EQ(line.text.find("cannot rollback"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("not an error"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        }
        EXPECT_EQ(lines, 3);
        vfs.SetMode(FailingVfs::Mode::Working);
        store->SetInt("Money", 16);
        EXPECT_EQ(store->UnsavedCount(), 0u);
        EXPECT_EQ(store->WriteFailure(), "");
    }
}

// While writes wait in memory the listing is what the reads give: the waiting values in place of
// the file's, a waiting delete hiding its key.
TEST_F(FailingDisk, EntriesListTheWritesWaitingInMemory)
{
    Kiln::SqliteSettingsStore store(path);
    store.SetInt("Money", 10);
    store.SetString("Tutorial", "done");
    store.SetInt("Level", 1);
    vfs.SetMode(FailingVfs::Mode::DiskFull);
    store.SetInt("Money", 20);
    store.DeleteKey("Tutorial");
    store.SetFloat("Volume", 0.5f);
    ASSERT_EQ(store.UnsavedCount(), 3u);
    const std::vector<Kiln::StoredSetting> expected { { "Level", 1 }, { "Money", 20 }, { "Volume", 0.5f } };
    EXPECT_EQ(store.Entries(), expected);
    vfs.SetMode(FailingVfs::Mode::Working);
}

// The disk fills at every point of one batch's transaction in turn (log frames, pages, commit): the
// file is always whole and holds the batch entirely or not at all, and the store stores it later.
// A receipt of several pages gives the commit several frames of the log to be cut between.
TEST_F(FailingDisk, AWriteCutOffAtAnyPointLeavesTheFileWholeWithAllOfTheBatchOrNone)
{
    int points = 0;
    for (int writes = 0; writes < 40; ++writes) {
        SCOPED_TRACE("fails after " + std::to_string(writes) + " writes");
        vfs.SetMode(FailingVfs::Mode::Working);
        fs::remove(path);
        auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
        store->SetInt("Money", 100);
        store->SetInt("CharacterSpeedLevel", 0);

        vfs.FailAfter(writes, FailingVfs::Mode::DiskFull);
        Kiln::SettingsBatch purchase;
        purchase.SetInt("Money", 90);
        purchase.SetInt("CharacterSpeedLevel", 1);
        purchase.SetString("Receipt", std::string(3 * 4096, 'r'));
        store->Apply(purchase);
        const bool failed = store->UnsavedCount() > 0;
        vfs.SetMode(FailingVfs::Mode::Working);
        vfs.FailAfter(-1, FailingVfs::Mode::Working);
        if (!failed)
            break; // the whole transaction fits in `writes`: every point before it was tried
        ++points;

        EXPECT_EQ(store->GetInt("Money"), 90);
        EXPECT_EQ(store->GetInt("CharacterSpeedLevel"), 1);
        const auto onDisk = std::make_tuple(Stored("Money"), Stored("CharacterSpeedLevel"),
            Peek("SELECT length(value) FROM settings WHERE key = 'Receipt'"));
        EXPECT_EQ(Integrity(), "ok");
        EXPECT_TRUE(onDisk == std::make_tuple(100, 0, -1) || onDisk == std::make_tuple(90, 1, 3 * 4096))
            << std::get<0>(onDisk) << ", " << std::get<1>(onDisk) << ", " << std::get<2>(onDisk);

        store->SetInt("HospitalLevel", 1);
        EXPECT_EQ(store->UnsavedCount(), 0u);
        store.reset();
        Kiln::SqliteSettingsStore reopened(path);
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
        EXPECT_EQ(reopened.GetInt("Money"), 90);
        EXPECT_EQ(reopened.GetInt("CharacterSpeedLevel"), 1);
        EXPECT_EQ(reopened.GetInt("HospitalLevel"), 1);
    }
    EXPECT_GE(points, 3) << "the transaction should have several writes to cut between";
}

// The operating system's own permissions, changed while the game runs. They are checked when a
// file is opened, and the store holds its file and its write-ahead log open, so writes go on
// reaching the file; what matters is that none is lost: a game closed while the folder is
// read-only leaves its log beside the file, and the next one, read-only, loads from both. Root
// writes anything, so as root the body runs in a child dropped to a normal user.
TEST_F(FailingDisk, RealFolderMadeReadOnlyWhileRunning)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_POSIX);
    AsNormalUser(dir.Path(), [&] {
        auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
        store->SetInt("Money", 10);
        const fs::perms writable = fs::status(dir.Path()).permissions();
        fs::permissions(path, fs::perms::owner_read);
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        log.Clear();

        store->SetInt("Money", 20);
        store->SetInt("Money", 30);
        EXPECT_EQ(store->GetInt("Money"), 30);
        EXPECT_EQ(store->UnsavedCount(), 0u);
        EXPECT_EQ(Errors("Money"), 0);
        store.reset();
        {
            Kiln::SqliteSettingsStore readOnly(path);
            EXPECT_TRUE(readOnly.IsReadOnly());
            EXPECT_EQ(readOnly.GetInt("Money"), 30);
            readOnly.SetInt("HospitalLevel", 2);
            EXPECT_EQ(Errors("HospitalLevel"), 1);
        }

        fs::permissions(dir.Path(), writable);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        {
            Kiln::SqliteSettingsStore again(path);
            EXPECT_FALSE(again.IsReadOnly());
            EXPECT_EQ(again.GetInt("Money"), 30);
            again.SetInt("HospitalLevel", 1);
            EXPECT_EQ(again.UnsavedCount(), 0u);
        }
        EXPECT_FALSE(fs::exists(path + "-wal")) << "a writable folder keeps no log beside a closed store";
        Kiln::SqliteSettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("Money"), 30);
        EXPECT_EQ(reopened.GetInt("HospitalLevel"), 1);
    });
}

} // namespace
