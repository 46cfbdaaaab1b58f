/*
 * Tests the SQLite store on real files in a temporary directory: what survives reopening, when a
 * write reaches the file, what happens to a broken or foreign file, and how failed writes are held
 * and retried. Many tests change the file or its surroundings from outside, then compare the
 * store's own reads, the rows seen by a second connection, and the captured log. The first two
 * differ while a batch is open or a write is refused, because the store then answers from memory.
 * Tests that reopen a file for its contents close the first store beforehand, so the values must
 * come from disk.
 */
#include "storage/SqliteSettingsStore.h"

#include "AsNormalUser.h"
#include "FailingVfs.h"
#include "StoreFixture.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace StorageTest;

// The fixture shares its short name with the class under test, so the tests must write
// Kiln::SqliteSettingsStore in full.
class SqliteSettingsStore : public StoreFixture {
protected:
    std::string path = dir / "settings.db";

    // The broken file's name after it was moved aside, or nothing.
    std::vector<fs::path> AsideFiles() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            // A journal moved along with its file has the same prefix, so it is left out and each
            // broken file counts once.
            if (name.rfind("settings.db.broken-", 0) == 0 && name.find("-journal") == std::string::npos)
                found.push_back(entry.path());
        }
        // Directory iteration has no fixed order; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Needs a store in which Money was never written: the first check shows that nothing old came
    // through. It leaves Money at 250, which a caller can look for after reopening.
    static void ExpectWorks(Kiln::SqliteSettingsStore& store)
    {
        EXPECT_FALSE(store.HasKey("Money"));
        store.SetInt("Money", 250);
        EXPECT_EQ(store.GetInt("Money"), 250);
    }
};

TEST_F(SqliteSettingsStore, SurvivesReopeningTheFile)
{
    {
        // The inner scope closes this store, so the reads further down cannot be answered from its
        // memory.
        Kiln::SqliteSettingsStore store(path);
        store.SetInt("HospitalLevel", 3);
        store.SetFloat("Volume", 0.75f);
        store.SetString("Name", "Nadia");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        store.SetInt("Replaced", 1);
        store.SetInt("Replaced", 2);
    }
    Kiln::SqliteSettingsStore reopened(path);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(reopened.GetInt("HospitalLevel"), 3);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.75f);
    EXPECT_EQ(reopened.GetString("Name"), "Nadia");
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_EQ(reopened.GetInt("Replaced"), 2);
    EXPECT_TRUE(AsideFiles().empty());
    // Covers both openings: a normal start and normal writes put nothing in the log at its
    // starting level.
    EXPECT_TRUE(log.Lines().empty());
}

// Read on a connection of the test's own, which sees only what is committed.
int StoredInt(const std::string& path, const std::string& key)
{
    // The inner SELECT gives NULL when the key has no row, and coalesce turns that into -1, so
    // there is a result either way. A stored -1 looks the same as an absent key, so tests use
    // other values. The key is pasted into the SQL text and must not contain a quote.
    return CountRows(path, ("SELECT coalesce((SELECT value FROM settings WHERE key = '" + key + "'), -1)").c_str());
}

TEST_F(SqliteSettingsStore, EachWriteOutsideABatchIsCommittedWhenTheCallReturns)
{
    Kiln::SqliteSettingsStore writer(path);
    // With a write-ahead log, another connection can read committed rows while the writer stays
    // open, which the checks below rely on.
    EXPECT_TRUE(writer.UsesWriteAheadLog());

    writer.SetInt("CurrentPatientsAmount", 4);
    EXPECT_EQ(StoredInt(path, "CurrentPatientsAmount"), 4);
    writer.SetInt("Note", 1);
    EXPECT_EQ(StoredInt(path, "Note"), 1);
    writer.DeleteKey("Note");
    EXPECT_EQ(StoredInt(path, "Note"), -1);
    Kiln::SettingsBatch purchase;
    purchase.SetInt("Money", 5).SetInt("CharacterSpeedLevel", 1);
    writer.Apply(purchase);
    EXPECT_EQ(StoredInt(path, "Money"), 5);
    EXPECT_EQ(StoredInt(path, "CharacterSpeedLevel"), 1);
    EXPECT_EQ(writer.UnsavedCount(), 0u);
}

// A frame's writes: read back at once, in the file only once the outermost batch ends, all in one
// commit, with the newest value of a key written twice.
TEST_F(SqliteSettingsStore, WritesOfABatchReachTheFileTogetherWhenItEnds)
{
    Kiln::SqliteSettingsStore store(path);
    store.SetInt("Money", 10);
    // Lowered so that the store's lines about single writes are recorded; the clear then drops
    // whatever came from opening and from Money 10.
    log.SetMinimum(Kiln::LogLevel::Debug);
    log.Clear();

    store.BeginBatch();
    store.SetInt("Money", 20);
    store.BeginBatch(); // a nested batch commits with the outer one
    Kiln::SettingsBatch purchase;
    purchase.SetInt("Money", 15).SetInt("CharacterSpeedLevel", 2);
    store.Apply(purchase);
    store.SetString("Name", "Nadia");
    // This closes the inner level only. The outer batch is still open, so the two writes that
    // follow join the same commit.
    store.EndBatch();
    store.DeleteKey("Name");
    store.SetInt("HospitalLevel", 3);

    EXPECT_EQ(store.GetInt("Money"), 15);
    EXPECT_EQ(store.GetInt("CharacterSpeedLevel"), 2);
    EXPECT_FALSE(store.HasKey("Name"));
    // Keys are counted, not calls: six changes touched Money, CharacterSpeedLevel, Name and
    // HospitalLevel. The deletion of Name counts as well, although the file never held that key.
    EXPECT_EQ(store.UnsavedCount(), 4u);
    EXPECT_EQ(StoredInt(path, "Money"), 10);
    EXPECT_EQ(StoredInt(path, "CharacterSpeedLevel"), -1);
    EXPECT_FALSE(log.Contains("Settings: writing")) << "nothing is written before the batch ends";

    store.EndBatch();
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_EQ(StoredInt(path, "Money"), 15);
    EXPECT_EQ(StoredInt(path, "CharacterSpeedLevel"), 2);
    EXPECT_EQ(StoredInt(path, "HospitalLevel"), 3);
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM settings WHERE key = 'Name'"), 0);
    EXPECT_TRUE(log.Contains("Settings: stored \"Money\" int 15"));
    EXPECT_FALSE(log.Contains("Settings: stored \"Money\" int 20")) << "an overwritten value was committed";
    EXPECT_TRUE(log.Contains("Settings: deleted \"Name\""));

    // A batch that wrote nothing commits nothing.
    log.Clear();
    store.BeginBatch();
    store.EndBatch();
    EXPECT_TRUE(log.Lines().empty());
}

// The disk's cost of a commit: one sync through the write-ahead log, a few more each time the
// log is folded back into the file; and the file is left in rollback-journal mode once closed.
TEST_F(SqliteSettingsStore, ACommitCostsOneSyncAndTheClosedFileKeepsNoLog)
{
    // SQLite chooses its VFS when a connection opens, so the counter is made before the store, and
    // it outlives the store because it is declared in the outer scope.
    StorageTest::FailingVfs counting;
    constexpr int Commits = 1000;
    {
        Kiln::SqliteSettingsStore store(path);
        ASSERT_TRUE(store.UsesWriteAheadLog());
        // Written before the count starts, so any cost of starting the log is not charged to the
        // first frame.
        store.SetInt("Money", 0);
        int most = 0;
        const int before = counting.Syncs();
        for (int frame = 1; frame <= Commits; ++frame) {
            const int start = counting.Syncs();
            store.BeginBatch();
            store.SetInt("Money", frame);
            store.SetInt("CurrentPatientsAmount", frame % 10);
            store.EndBatch();
            most = std::max(most, counting.Syncs() - start);
            // The exact count is asked only of the first nine frames, where no fold is expected
            // yet; later frames may include one and are held to the maximum below.
            if (frame < 10) {
                EXPECT_EQ(counting.Syncs() - start, 1) << "frame " << frame;
            }
        }
        // A fold takes the log's sync, the file's and the new log's header.
        EXPECT_LE(most, 4);
        // One sync for each commit plus three more for each fold, with one extra fold allowed for
        // the remainder. The division takes it that a commit adds about one page to the log. If
        // the limit were 100 pages, the bound would be 1000 + 3 * (10 + 1) = 1033.
        EXPECT_LE(
            counting.Syncs() - before, Commits + 3 * (Commits / Kiln::SqliteSettingsStore::WalCheckpointPages + 1));
    }
    EXPECT_FALSE(fs::exists(path + "-wal"));
    // Byte 18 of the header: 1 for a rollback journal, 2 for a write-ahead log.
    EXPECT_EQ(ReadBytes(path).at(18), '\x01');
    Kiln::SqliteSettingsStore reopened(path, Kiln::SqliteSettingsStore::Access::ReadOnly);
    EXPECT_EQ(reopened.GetInt("Money"), Commits);
}

TEST_F(SqliteSettingsStore, MissingDirectoriesAreCreated)
{
    const std::string deep = dir / "a/b/c/settings.db";
    Kiln::SqliteSettingsStore store(deep);
    ExpectWorks(store);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));
    EXPECT_TRUE(fs::is_regular_file(deep));
}

TEST_F(SqliteSettingsStore, DirectoryThatCannotBeMadeIsAClearError)
{
    WH_SKIP_ON_WEB("Node's file system names a file in the way EEXIST, not ENOTDIR");
    WriteBytes(dir.Path() / "file", "a regular file, not a directory");
    // Two depths: in the first, a directory would have to be made beneath the regular file; in the
    // second, the regular file itself stands where the parent directory should be.
    const std::vector<std::string> paths = { dir / "file/sub/settings.db", dir / "file/settings.db" };
    for (const std::string& bad : paths) {
        SCOPED_TRACE(bad);
        try {
            Kiln::SqliteSettingsStore store(bad);
            ADD_FAILURE() << "opened a store under a regular file";
        } catch (const Kiln::SettingsStoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(bad), std::string::npos) << message;
            std::string lower = message;
            // The system's text for ENOTDIR may start with a capital, so case is removed before
            // the search. The unsigned char parameter matters because tolower is undefined for
            // negative values other than EOF.
            std::transform(
                lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
            EXPECT_NE(lower.find("not a directory"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(ReadBytes(dir.Path() / "file"), "a regular file, not a directory");
}

TEST_F(SqliteSettingsStore, EmptyPathIsAClearError)
{
    // The store has to refuse this itself: SQLite accepts an empty name and opens a temporary
    // database that is deleted on closing, so settings would seem to work and then be gone.
    EXPECT_THROW(Kiln::SqliteSettingsStore(""), Kiln::SettingsStoreError);
}

// One row of the table in the moved-aside test. The same check runs on every row, so a new kind of
// broken file needs only a name and a way to make it.
struct BrokenCase {
    const char* name;
    // Puts the broken thing at the path and returns the bytes it must keep.
    std::function<std::string(const std::string& path)>
        make; // The case is about file permissions, which root does not feel: run it as a normal user.
    bool asNormalUser = false;
};

// The store is closed before the read, so its log is already folded into the file. The values
// alone take 200 * 64 = 12800 bytes, more than three pages of 4096, which leaves real data behind
// the first page for the cases that cut or damage it.
std::string RealStoreBytes(const std::string& path)
{
    {
        Kiln::SqliteSettingsStore store(path);
        for (int i = 0; i < 200; ++i)
            store.SetString("Key" + std::to_string(i), std::string(64, 'v'));
    }
    return ReadBytes(path);
}

TEST_F(SqliteSettingsStore, FileThatIsNotOurStoreIsMovedAsideAndPlayStartsFresh)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_POSIX);
    std::vector<BrokenCase> cases = {
        { "text",
            [](const std::string& p) {
                WriteBytes(p, "this is not a database\n");
                return ReadBytes(p);
            } },
        { "binary garbage",
            [](const std::string& p) {
                std::string bytes(8192, '\0');
                // A fixed formula rather than a random source, so a failure repeats with the same
                // bytes. Byte 0 comes out as 0, which already differs from the text every SQLite
                // file starts with.
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
                WriteBytes(p, bytes);
                return bytes;
            } },
        { "truncated header",
            [](const std::string& p) {
                // SQLite's header is 100 bytes long, so 50 bytes keep its opening text but lose
                // the second half.
                const std::string bytes = RealStoreBytes(p).substr(0, 50);
                WriteBytes(p, bytes);
                return bytes;
            } },
        { "truncated after the first page",
            [](const std::string& p) {
                // The first page is complete, header and schema included, so the loss shows only
                // when the pages it refers to are looked for.
                const std::string bytes = RealStoreBytes(p).substr(0, 4096);
                WriteBytes(p, bytes);
                return bytes;
            } },
        { "damaged page",
            [](const std::string& p) {
                std::string bytes = RealStoreBytes(p);
                // Overwrites bytes 4104 to 4295, inside the second page. The header and the schema
                // in the first page stay intact, so reading those alone would not reveal the
                // damage.
                for (std::size_t i = 4096 + 8; i < 4096 + 200 && i < bytes.size(); ++i)
                    bytes[i] = '\x7f';
                WriteBytes(p, bytes);
                return bytes;
            } },
        { "another SQLite file",
            [](const std::string& p) {
                Exec(p, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
                return ReadBytes(p);
            } },
        { "our table name, other columns",
            [](const std::string& p) {
                Exec(p, "CREATE TABLE settings(name TEXT, data BLOB);");
                return ReadBytes(p);
            } },
        // Alike in names but not ours: today these failed every start or lost every write.
        { "our column names, other types",
            [](const std::string& p) {
                // An INTEGER PRIMARY KEY column in SQLite accepts integers only, so no text key
                // could be stored in this table.
                Exec(p, "CREATE TABLE settings(key INTEGER PRIMARY KEY, kind TEXT, value TEXT);");
                return ReadBytes(p);
            } },
        { "our columns without the key constraint",
            [](const std::string& p) {
                // Without a unique key nothing conflicts on a second insert of the same key, so an
                // overwrite could leave two rows.
                Exec(p, "CREATE TABLE settings(key TEXT NOT NULL, kind INTEGER NOT NULL, value);");
                return ReadBytes(p);
            } },
        { "a view in our table's place",
            [](const std::string& p) {
                // Reading from the view works just as from a table with these columns, but SQLite
                // refuses an insert into a view that has no INSTEAD OF trigger.
                Exec(p,
                    "CREATE TABLE rows(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                    "CREATE VIEW settings AS SELECT key, kind, value FROM rows;");
                return ReadBytes(p);
            } },
        { "our table with a trigger beside it",
            [](const std::string& p) {
                // The columns, types and key give no reason to reject this table; the trigger
                // does, as it would abort every insert.
                Exec(p,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                    " WITHOUT ROWID;"
                    "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
                return ReadBytes(p);
            } },
        { "our table in another application's file",
            [](const std::string& p) {
                // The same table as in the trigger case, without the trigger: here the application
                // id is what marks the file as foreign.
                Exec(p,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                    " WITHOUT ROWID; PRAGMA application_id = 77;");
                return ReadBytes(p);
            } },
        { "another application's empty SQLite file",
            [](const std::string& p) {
                // With no tables, the file could pass for a store not yet filled; the id shows
                // that it belongs to something else.
                Exec(p, "PRAGMA application_id = 77;");
                return ReadBytes(p);
            } },
        { "a directory in its place",
            [](const std::string& p) {
                // A directory has no bytes to compare, so the empty result goes unused and the
                // check reads the file inside instead, which shows that the directory moved with
                // its contents.
                fs::create_directory(p);
                WriteBytes(fs::path(p) / "inside", "kept");
                return std::string();
            } },
    };
    cases.push_back({ "unreadable file",
        [](const std::string& p) {
            // The bytes are taken before the permissions go, as a normal user could not read them
            // afterwards. Renaming a file needs rights on its directory, not on the file, so the
            // store can still move it aside.
            const std::string bytes = RealStoreBytes(p);
            fs::permissions(p, fs::perms::none);
            return bytes;
        },
        true });

    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        // A failed ASSERT returns from the function it stands in, here the lambda, so it ends this
        // case and the loop goes on. The same body can also be handed to AsNormalUser.
        const auto check = [&] {
            const std::string p = caseDir / "settings.db";
            const std::string original = c.make(p);
            // Some makers open a store themselves; clearing afterwards means that the single line
            // expected below comes from the opening under test.
            log.Clear();

            // An optional lets the constructor run inside ASSERT_NO_THROW while the store stays
            // usable after it, and lets reset close it before the reopening.
            std::optional<Kiln::SqliteSettingsStore> store;
            ASSERT_NO_THROW(store.emplace(p));

            const fs::path aside = store->MovedAsidePath();
            ASSERT_FALSE(aside.empty());
            EXPECT_EQ(aside.parent_path(), caseDir.Path());
            EXPECT_EQ(aside.filename().string().rfind("settings.db.broken-", 0), 0u) << aside;
            if (fs::is_directory(aside)) {
                EXPECT_EQ(ReadBytes(aside / "inside"), "kept");
            } else {
                // The move keeps a file's permissions, so the unreadable one must be opened up
                // before its bytes can be compared.
                fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
                EXPECT_EQ(ReadBytes(aside), original);
            }

            // Exactly one warning, and it names both the original path and the new one, so the
            // moved file can be found from the log alone.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Warning);
            EXPECT_NE(log.Lines()[0].text.find(p), std::string::npos) << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find(aside.string()), std::string::npos) << log.Lines()[0].text;

            ExpectWorks(*store);
            store.reset();
            // Shows that the replacement was written at the original path and that the store
            // accepts a file of its own making: were it moved aside again, each start would lose
            // the progress of the one before.
            Kiln::SqliteSettingsStore reopened(p);
            EXPECT_TRUE(reopened.MovedAsidePath().empty()) << "the fresh store must open cleanly";
            EXPECT_EQ(reopened.GetInt("Money"), 250);
        };
        if (c.asNormalUser)
            AsNormalUser(caseDir.Path(), check);
        else
            check();
    }
}

TEST_F(SqliteSettingsStore, EachBrokenFileGetsItsOwnAsideName)
{
    WriteBytes(path, "first broken file");
    {
        // Opening is enough: the broken text moves aside and a fresh store takes its place, which
        // the next WriteBytes then replaces with the second broken file.
        Kiln::SqliteSettingsStore store(path);
    }
    WriteBytes(path, "second broken file");
    {
        Kiln::SqliteSettingsStore store(path);
    }

    const std::vector<fs::path> asides = AsideFiles();
    ASSERT_EQ(asides.size(), 2u);
    // The order of the aside names need not be the order in which the files were moved, so the
    // contents are sorted before they are compared.
    std::vector<std::string> contents = { ReadBytes(asides[0]), ReadBytes(asides[1]) };
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string> { "first broken file", "second broken file" }));
}

TEST_F(SqliteSettingsStore, JournalOfABrokenFileMovesWithIt)
{
    WriteBytes(path, "not a database");
    // SQLite finds a rollback journal by the database's name. One left here would be taken to
    // belong to the fresh file, and a valid one could be played back into it.
    WriteBytes(path + "-journal", "its journal");
    Kiln::SqliteSettingsStore store(path);
    ExpectWorks(store);
    EXPECT_EQ(ReadBytes(store.MovedAsidePath() + "-journal"), "its journal");
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(SqliteSettingsStore, FailedWriteIsLoggedNotSilentlyLost)
{
    const std::string inner = dir / "gone/settings.db";
    Kiln::SqliteSettingsStore store(inner);
    store.SetInt("Kept", 1);
    // With its directory gone the store cannot make the journal a write needs.
    fs::remove_all(dir.Path() / "gone");

    store.SetInt("HospitalLevel", 2);
    // The last line must be an error that names both the key and the file, so that the log tells
    // which change is not on disk.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Kiln::LogLevel::Error);
    EXPECT_NE(log.Lines().back().text.find("HospitalLevel"), std::string::npos) << log.Lines().back().text;
    EXPECT_NE(log.Lines().back().text.find(inner), std::string::npos) << log.Lines().back().text;
    // Not stored, but not lost either: play reads what it wrote.
    EXPECT_EQ(store.GetInt("HospitalLevel", -1), 2);
}

// Another connection adds a trigger that refuses every insert, so writes fail for as long as the
// test wants, as root too; dropping it lets the next write through.
TEST_F(SqliteSettingsStore, FailedWriteIsKeptInMemoryReportedOnceAndRetriedWithTheNextWrite)
{
    auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
    store->SetInt("Kept", 1);
    store->SetString("Doomed", "x");
    // SQLite runs these triggers once for each affected row, so Doomed has to be in the table
    // already for its deletion to be refused.
    Exec(path,
        "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    log.Clear();

    // Two failures of one key: memory moves on to 3, but the log gets a single line for it.
    store->SetInt("HospitalLevel", 2);
    store->SetInt("HospitalLevel", 3);
    store->SetFloat("Volume", 0.5f);
    store->DeleteKey("Doomed");

    // Searching for the key with its quotes matches the whole name, not a longer key that contains
    // it.
    auto mentions = [&](const std::string& key) {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const Kiln::RecordingLogSink::Line& l) {
            return l.level == Kiln::LogLevel::Error && l.text.find("\"" + key + "\"") != std::string::npos;
        });
    };
    EXPECT_EQ(mentions("HospitalLevel"), 1);
    EXPECT_EQ(mentions("Volume"), 1);
    EXPECT_EQ(mentions("Doomed"), 1);
    EXPECT_EQ(log.Lines().size(), 3u);
    // Waiting are HospitalLevel, Volume and the deletion of Doomed; the second write of
    // HospitalLevel replaced the first.
    EXPECT_EQ(store->UnsavedCount(), 3u);
    // Reads give what play wrote, of the kind it was written as.
    EXPECT_EQ(store->GetInt("HospitalLevel"), 3);
    EXPECT_EQ(store->GetString("HospitalLevel", "d"), "d");
    EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(store->HasKey("Doomed"));
    EXPECT_EQ(store->GetString("Doomed", "gone"), "gone");
    // Not through a second store: it would rightly move a file with triggers aside.
    EXPECT_EQ(CountRows(path, "SELECT count(*) FROM settings WHERE key = 'HospitalLevel'"), 0)
        << "a failed write must not be reported as stored";

    Exec(path, "DROP TRIGGER refuse; DROP TRIGGER refuseDelete;");
    // Dropping the triggers stores nothing by itself. This write takes the three waiting changes
    // along, which brings the count to 0, and the success adds no line to the three errors.
    store->SetInt("Money", 40);
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(log.Lines().size(), 3u);
    store.reset();

    Kiln::SqliteSettingsStore reopened(path);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(reopened.GetInt("Kept"), 1);
    EXPECT_EQ(reopened.GetInt("HospitalLevel"), 3);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(reopened.HasKey("Doomed"));
    EXPECT_EQ(reopened.GetInt("Money"), 40);
}

// Runs as root too: the store is opened read-only on purpose.
TEST_F(SqliteSettingsStore, StoreOpenedReadOnlyLoadsProgressAndKeepsChangesInMemory)
{
    {
        Kiln::SqliteSettingsStore store(path);
        store.SetInt("HospitalLevel", 3);
    }
    // Taken once the writer has closed, so any difference found later must come from the read-only
    // opening.
    const std::string before = ReadBytes(path);
    log.Clear();
    {
        Kiln::SqliteSettingsStore store(path, Kiln::SqliteSettingsStore::Access::ReadOnly);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.GetInt("HospitalLevel"), 3);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("will not be kept until the file is writable"), std::string::npos)
            << log.Lines()[0].text;

        // Two failed writes to one key add one line to the opening warning, which makes two lines,
        // and leave one unsaved key holding the newer value.
        store.SetInt("HospitalLevel", 4);
        store.SetInt("HospitalLevel", 5);
        EXPECT_EQ(store.GetInt("HospitalLevel"), 5);
        EXPECT_EQ(log.Lines().size(), 2u) << "each key's failure is reported once";
        EXPECT_NE(log.Lines().back().text.find("HospitalLevel"), std::string::npos);
        EXPECT_EQ(store.UnsavedCount(), 1u);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(AsideFiles().empty());
    // Read-only is not a licence to make or mend a file.
    EXPECT_THROW(Kiln::SqliteSettingsStore(dir / "absent.db", Kiln::SqliteSettingsStore::Access::ReadOnly),
        Kiln::SettingsStoreError);
}

// The permissions of a normal user; as root the cases run as one (root writes anything).
TEST_F(SqliteSettingsStore, ReadOnlyFileOrDirectoryIsLoadedNotMovedAsideAndStoredOnceWritable)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_POSIX);
    AsNormalUser(dir.Path(), [&] {
        struct Case {
            const char* name;
            fs::path locked; // what is made read-only
            fs::perms readOnly;
        };
        const fs::perms file = fs::perms::owner_read;
        // Execute permission lets the directory be entered and read lets it be listed. Without
        // write no file can be created in it, so SQLite cannot add its journal or log beside a
        // database that is itself writable.
        const fs::perms folder = fs::perms::owner_read | fs::perms::owner_exec;
        for (const Case& c :
            { Case { "read-only file", fs::path(path), file }, Case { "read-only directory", dir.Path(), folder } }) {
            SCOPED_TRACE(c.name);
            // The first case leaves a file with HospitalLevel 4 and Money 9; removing it gives the
            // second the same start. On the first pass there is nothing to remove, which is not an
            // error.
            fs::remove(path);
            {
                Kiln::SqliteSettingsStore store(path);
                store.SetInt("HospitalLevel", 3);
            }
            // Read only now because in the first case the locked path is the store file, which the
            // block above has just made.
            const fs::perms writable = fs::status(c.locked).permissions();
            fs::permissions(c.locked, c.readOnly);
            log.Clear();
            std::optional<Kiln::SqliteSettingsStore> store;
            ASSERT_NO_THROW(store.emplace(path));
            EXPECT_TRUE(store->IsReadOnly());
            EXPECT_TRUE(store->MovedAsidePath().empty());
            EXPECT_EQ(store->GetInt("HospitalLevel"), 3);
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_NE(log.Lines()[0].text.find("will not be kept until the file is writable"), std::string::npos)
                << log.Lines()[0].text;
            store->SetInt("HospitalLevel", 4);
            EXPECT_EQ(store->GetInt("HospitalLevel"), 4);

            fs::permissions(c.locked, writable);
            // The same store object recovers: its next write finds the file writable, ends the
            // read-only state and stores the waiting HospitalLevel 4 together with Money 9.
            store->SetInt("Money", 9);
            EXPECT_FALSE(store->IsReadOnly());
            EXPECT_EQ(store->UnsavedCount(), 0u);
            store.reset();
            Kiln::SqliteSettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("HospitalLevel"), 4);
            EXPECT_EQ(reopened.GetInt("Money"), 9);
            EXPECT_TRUE(AsideFiles().empty());
        }

        // With no store to load, a read-only directory is still an error that names it.
        const fs::path locked = dir.Path() / "locked";
        fs::create_directory(locked);
        fs::permissions(locked, folder);
        try {
            Kiln::SqliteSettingsStore store((locked / "settings.db").string());
            ADD_FAILURE() << "made a store in a read-only directory";
        } catch (const Kiln::SettingsStoreError& e) {
            EXPECT_NE(std::string(e.what()).find("not writable"), std::string::npos) << e.what();
        }
        // Write access is given back so that the temporary directory can be cleaned up.
        fs::permissions(locked, fs::perms::owner_all);
    });
}

// A directory standing where settings.db belongs is moved aside, but a path that is itself spelled
// as a directory is refused, since it gives no file name to create.
TEST_F(SqliteSettingsStore, PathThatNamesADirectoryIsAClearError)
{
    fs::create_directory(dir.Path() / "saves");
    // Covers a directory that exists, one that does not, and the two dot names, which always mean
    // a directory.
    for (const std::string& bad : { dir / "saves/", dir / "new/", dir / "saves/.", dir / "saves/.." }) {
        SCOPED_TRACE(bad);
        try {
            Kiln::SqliteSettingsStore store(bad);
            ADD_FAILURE() << "opened a store at a directory's path";
        } catch (const Kiln::SettingsStoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(bad), std::string::npos) << message;
            EXPECT_NE(message.find("names a directory"), std::string::npos) << message;
        }
    }
    // The refusal has to come before any change on disk: the directory stays where it was, nothing
    // is put in it, and nothing is moved aside.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "saves"));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "saves"));
    EXPECT_TRUE(AsideFiles().empty());
}

} // namespace
