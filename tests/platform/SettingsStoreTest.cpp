/*
 * Checks the settings stores first through the interface they share, then through what the SQLite
 * store does on disk. The typed tests run once on a memory store and once on a SQLite store, each
 * built by a maker from the fixture's temporary directory. The later tests put files on disk, open
 * a store over them and compare the values read, the bytes left behind and the captured log lines.
 * A broken file must be moved aside and replaced by an empty store, while a path that cannot hold
 * a file must throw. Persistence tests close a store before opening its file again, except the
 * commit test, which needs two connections at once.
 */
#include "storage/SettingsPath.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteSettingsStore.h"

#include "core/Context.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A directory of the test's own under the system temp directory, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's writable
        // buffer, and the path can be copied only after the call.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which matters because
        // an exception leaving a destructor would end the process.
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }
    // Gives a plain string rather than a path, the form in which the tests pass file names to the
    // stores and to Exec.
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    fs::path _path;
};

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a failed comparison, not as an exception.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation makes the file hold exactly these bytes, even when it replaces a longer one such as a
// real store about to be cut short.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds a database with raw SQL, bypassing the store. It must return void because a fatal ASSERT
// leaves the function with a bare return, and such a failure ends this helper, not the calling
// test.
void Exec(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // SQLite owns the message, so it is copied before being freed. The pointer stays null when the
    // statement succeeds.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // The result is checked only after the handle is closed, so a failing statement does not leave
    // the file open.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Every test gets its own context, so warnings land in a log it can read.
class StoreFixture : public ::testing::Test {
protected:
    // Member order matters here: the context refers to the three objects above it and is installed
    // after it is built. Destruction runs in reverse, so the directory goes first and the context
    // is uninstalled before the objects it refers to disappear.
    Kiln::MemorySettingsStore contextSettings;
    Kiln::RecordingHaptics haptics;
    Kiln::RecordingLogSink log;
    Kiln::Context context{contextSettings, haptics, log};
    Kiln::ScopedContext installed{context};
    TempDir dir;
};

// ---- The behaviour every store shares ----

struct MemoryStoreMaker {
    // The directory is unused here, but the signature must match the SQLite maker because the
    // fixture calls either one the same way.
    static std::unique_ptr<Kiln::ISettingsStore> Make(const TempDir&)
    {
        return std::make_unique<Kiln::MemorySettingsStore>();
    }
};
struct SqliteStoreMaker {
    static std::unique_ptr<Kiln::ISettingsStore> Make(const TempDir& dir)
    {
        return std::make_unique<Kiln::SqliteSettingsStore>(dir / "settings.db");
    }
};

// The base class is built first, so the directory exists when the maker runs. The store is
// destroyed before the base, which closes its file before the directory is removed.
template <class Maker>
class SettingsStore : public StoreFixture {
protected:
    std::unique_ptr<Kiln::ISettingsStore> store = Maker::Make(dir);
};

using Stores = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
class StoreNames {
public:
    template <class T>
    static std::string GetName(int)
    {
        // Any type other than the memory maker is labelled Sqlite, so a third maker in the type
        // list would need its own branch here.
        return std::is_same_v<T, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(SettingsStore, Stores, StoreNames);

TYPED_TEST(SettingsStore, AbsentKeysReadAsTheDefault)
{
    // The fixture is a template base, so its member is found only when reached through this.
    Kiln::ISettingsStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("Missing"));
    EXPECT_EQ(s.GetInt("Missing"), 0);
    EXPECT_EQ(s.GetInt("Missing", 7), 7);
    EXPECT_EQ(s.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(s.GetFloat("Missing", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("Missing"), "");
    EXPECT_EQ(s.GetString("Missing", "fallback"), "fallback");
    // Deleting an absent key must neither fail nor create the key, which the next check confirms.
    s.DeleteKey("Missing"); // harmless
    EXPECT_FALSE(s.HasKey("Missing"));
}

TYPED_TEST(SettingsStore, KeepsIntegersFloatsAndStrings)
{
    Kiln::ISettingsStore& s = *this->store;
    // The fallback 99 is not among these values, so a lost write cannot pass as a correct read.
    for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        s.SetInt("Int", value);
        EXPECT_EQ(s.GetInt("Int", 99), value);
    }
    // Comparison is exact, not approximate. The list includes 0.1f, which has no exact binary
    // form, and FLT_TRUE_MIN, the smallest subnormal, which a conversion through short decimal
    // text or a flush to zero would lose.
    for (float value :
        { 0.0f, 0.1f, -3.25f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::infinity() }) {
        s.SetFloat("Float", value);
        EXPECT_EQ(s.GetFloat("Float", 99.0f), value);
    }
    // NaN equals nothing, itself included, so isnan does the check. SQLite turns a bound NaN into
    // NULL, yet the store must still give back NaN and not the fallback 1.0.
    s.SetFloat("Float", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(s.GetFloat("Float", 1.0f)));
    // The s suffix keeps the length: the string with the embedded zero has 10 characters, where a
    // C string would stop after 3. The quotes and SQL text must come back as data.
    for (const std::string& value : { ""s, "hello"s, "日本語のテキスト"s, "it's \"quoted\"; DROP TABLE settings; --"s,
             "nul\0inside"s, std::string(100000, 'x') }) {
        s.SetString("String", value);
        EXPECT_EQ(s.GetString("String", "default"), value);
    }
    EXPECT_TRUE(s.HasKey("Int"));
    EXPECT_TRUE(s.HasKey("Float"));
    EXPECT_TRUE(s.HasKey("String"));
}

TYPED_TEST(SettingsStore, KeyReadAsAnotherKindGivesTheDefault)
{
    Kiln::ISettingsStore& s = *this->store;
    s.SetInt("AsInt", 5);
    s.SetFloat("AsFloat", 1.5f);
    // Text that looks like a number must stay text: reading it as an integer gives -1, not 12.
    s.SetString("AsString", "12");

    EXPECT_EQ(s.GetFloat("AsInt", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("AsInt", "d"), "d");
    EXPECT_EQ(s.GetInt("AsFloat", -1), -1);
    EXPECT_EQ(s.GetString("AsFloat", "d"), "d");
    EXPECT_EQ(s.GetInt("AsString", -1), -1);
    EXPECT_EQ(s.GetFloat("AsString", -1.0f), -1.0f);

    // Writing another kind replaces the key's kind too.
    s.SetString("AsInt", "now text");
    EXPECT_EQ(s.GetInt("AsInt", -1), -1);
    EXPECT_EQ(s.GetString("AsInt"), "now text");
}

TYPED_TEST(SettingsStore, KeysAreExactText)
{
    Kiln::ISettingsStore& s = *this->store;
    // The list holds near misses: keys differing in case or by a space, SQL wildcard characters,
    // SQL text, and a three-character key that starts with the whole of another key and a zero
    // byte.
    const std::vector<std::string> keys = { "HospitalLevel", "hospitallevel", "Hospital Level", "",
        "Robert'); DROP TABLE settings;--", "%_*", "a\0b"s, "a", "Район_PurchaseKey" };
    // All keys are written before any is read, so two keys treated as one would show. If the first
    // two were merged, key 0 would read 101 instead of 100.
    for (std::size_t i = 0; i < keys.size(); ++i)
        s.SetInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;

    // Deleting the short key must leave the one that continues after a zero byte, which fails if
    // keys are cut at the first zero.
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("a\0b"s));
    EXPECT_TRUE(s.HasKey("HospitalLevel"));
}

// ---- What only the file-backed store does ----

class SqliteSettingsStore : public StoreFixture {
protected:
    std::string path = dir / "settings.db";

    // The broken file's name after it was moved aside, or nothing.
    std::vector<fs::path> AsideFiles() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Journals moved along with a database carry the same prefix and are left out,
            // so the result counts databases.
            if (name.rfind("settings.db.broken-", 0) == 0 && name.find("-journal") == std::string::npos)
                found.push_back(entry.path());
        }
        // Directory iteration has no defined order, so sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Needs a store without the key Money, so it also shows that nothing was carried over from a
    // broken file. It leaves 250 behind, which the broken-file test reads again after reopening.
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
        Kiln::SqliteSettingsStore store(path);
        store.SetInt("HospitalLevel", 3);
        store.SetFloat("Volume", 0.75f);
        store.SetString("Name", "Nadia");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        store.SetInt("Replaced", 1);
        store.SetInt("Replaced", 2);
    }
    // The first store has left its scope by now, so these values come from the file and not from
    // anything it held in memory.
    Kiln::SqliteSettingsStore reopened(path);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(reopened.GetInt("HospitalLevel"), 3);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.75f);
    EXPECT_EQ(reopened.GetString("Name"), "Nadia");
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_EQ(reopened.GetInt("Replaced"), 2);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteSettingsStore, EachWriteIsCommittedWhenTheCallReturns)
{
    Kiln::SqliteSettingsStore writer(path);
    Kiln::SqliteSettingsStore reader(path); // a second connection sees only what is committed

    writer.SetInt("CurrentPatientsAmount", 4);
    // Both connections stay open throughout. A write still inside an open transaction would be
    // invisible here and read as -1.
    EXPECT_EQ(reader.GetInt("CurrentPatientsAmount", -1), 4);
    writer.SetString("Note", "x");
    EXPECT_EQ(reader.GetString("Note"), "x");
    writer.DeleteKey("Note");
    EXPECT_FALSE(reader.HasKey("Note"));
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
    WriteBytes(dir.Path() / "file", "a regular file, not a directory");
    // The two paths fail at different steps: the first needs a directory created beneath a regular
    // file, while the second has a parent that exists but is not a directory.
    const std::vector<std::string> paths = {dir / "file/sub/settings.db", dir / "file/settings.db"};
    for (const std::string& bad : paths) {
        SCOPED_TRACE(bad);
        try {
            Kiln::SqliteSettingsStore store(bad);
            ADD_FAILURE() << "opened a store under a regular file";
        } catch (const Kiln::SettingsStoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(bad), std::string::npos) << message;
            std::string lower = message;
            // The system's wording may vary in capitals, so the message is compared in lower case.
            // The unsigned char parameter matters because tolower is undefined for negative values
            // other than EOF.
            std::transform(
                lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
            EXPECT_NE(lower.find("not a directory"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(ReadBytes(dir.Path() / "file"), "a regular file, not a directory");
}

TEST_F(SqliteSettingsStore, EmptyPathIsAClearError)
{
    EXPECT_THROW(Kiln::SqliteSettingsStore(""), Kiln::SettingsStoreError);
}

// One way to spoil a store path. The name labels failures, and the returned bytes are what the
// moved file is compared with.
struct BrokenCase {
    const char* name;
    // Puts the broken thing at the path and returns the bytes it must keep.
    std::function<std::string(const std::string& path)> make;
};

// Returns the bytes of a closed, valid store and leaves the file in place for the caller to
// overwrite. The values alone take 200 x 64 = 12,800 bytes, so cuts at 50 and 4096 bytes both lose
// content.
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
    std::vector<BrokenCase> cases = {
        {"text", [](const std::string& p) { WriteBytes(p, "this is not a database\n"); return ReadBytes(p); }},
        {"binary garbage",
         [](const std::string& p) {
             std::string bytes(8192, '\0');
             // The bytes are scattered but the same on each run: the first is 0 and the second
             // 187, so the file does not begin with SQLite's signature text.
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             WriteBytes(p, bytes);
             return bytes;
         }},
        {"truncated header",
         [](const std::string& p) {
             // An SQLite header is 100 bytes long, so this cut falls in the middle of it.
             const std::string bytes = RealStoreBytes(p).substr(0, 50);
             WriteBytes(p, bytes);
             return bytes;
         }},
        {"truncated after the first page",
         [](const std::string& p) {
             const std::string bytes = RealStoreBytes(p).substr(0, 4096);
             WriteBytes(p, bytes);
             return bytes;
         }},
        {"damaged page",
         [](const std::string& p) {
             std::string bytes = RealStoreBytes(p);
             // Overwrites offsets 4104 to 4295, 192 bytes in all, and leaves the header intact.
             // The damage can be found only by looking past the start of the file.
             for (std::size_t i = 4096 + 8; i < 4096 + 200 && i < bytes.size(); ++i)
                 bytes[i] = '\x7f';
             WriteBytes(p, bytes);
             return bytes;
         }},
        {"another SQLite file",
         [](const std::string& p) {
             // A healthy database that belongs to something else: only its contents tell it apart
             // from a settings store.
             Exec(p, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
             return ReadBytes(p);
         }},
        {"our table name, other columns",
         [](const std::string& p) {
             // Finding a table with the right name is not enough; its columns must fit as well.
             Exec(p, "CREATE TABLE settings(name TEXT, data BLOB);");
             return ReadBytes(p);
         }},
        {"another application's empty SQLite file",
         [](const std::string& p) {
             // With no tables inside, the application id in the header is the only sign of another
             // owner.
             Exec(p, "PRAGMA application_id = 77;");
             return ReadBytes(p);
         }},
        {"a directory in its place",
         [](const std::string& p) {
             fs::create_directory(p);
             WriteBytes(fs::path(p) / "inside", "kept");
             // A directory has no bytes to compare, so the loop checks the file inside it instead.
             return std::string();
         }},
    };
    if (geteuid() != 0) {
        // Root reads anything, so only a normal user can see this case.
        cases.push_back({"unreadable file", [](const std::string& p) {
                             // The bytes are taken before the permissions are removed, as they
                             // could not be read afterwards.
                             const std::string bytes = RealStoreBytes(p);
                             fs::permissions(p, fs::perms::none);
                             return bytes;
                         }});
    }

    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string p = caseDir / "settings.db";
        const std::string original = c.make(p);
        // Some cases open a real store while preparing the file, and it shares this log. Clearing
        // afterwards leaves just the lines from the opening under test.
        log.Clear();

        // The optional lets the store be built inside the no-throw check, outlive that statement,
        // and be closed by reset before the file is reopened.
        std::optional<Kiln::SqliteSettingsStore> store;
        ASSERT_NO_THROW(store.emplace(p));

        const fs::path aside = store->MovedAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), caseDir.Path());
        EXPECT_EQ(aside.filename().string().rfind("settings.db.broken-", 0), 0u) << aside;
        if (fs::is_directory(aside)) {
            EXPECT_EQ(ReadBytes(aside / "inside"), "kept");
        } else {
            // The unreadable case had its permissions taken away, so they are restored before the
            // bytes are compared.
            fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(ReadBytes(aside), original);
        }

        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(p), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(aside.string()), std::string::npos) << log.Lines()[0].text;

        ExpectWorks(*store);
        store.reset();
        // Finding 250 here shows that the replacement was written to the original path and is
        // itself accepted as a valid store.
        Kiln::SqliteSettingsStore reopened(p);
        EXPECT_TRUE(reopened.MovedAsidePath().empty()) << "the fresh store must open cleanly";
        EXPECT_EQ(reopened.GetInt("Money"), 250);
    }
}

TEST_F(SqliteSettingsStore, EachBrokenFileGetsItsOwnAsideName)
{
    WriteBytes(path, "first broken file");
    { Kiln::SqliteSettingsStore store(path); }
    // This overwrites the fresh store left by the first opening, so the same path breaks twice and
    // needs a second name.
    WriteBytes(path, "second broken file");
    { Kiln::SqliteSettingsStore store(path); }

    const std::vector<fs::path> asides = AsideFiles();
    ASSERT_EQ(asides.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(asides[0]), ReadBytes(asides[1])};
    // The names need not sort in the order the files were moved, so the contents are compared in
    // sorted order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SqliteSettingsStore, JournalOfABrokenFileMovesWithIt)
{
    WriteBytes(path, "not a database");
    // SQLite looks for a rollback journal under the database name plus this suffix. A stale one
    // left behind would sit beside the new database as if it belonged to it.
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
    // Fatal, because calling back on an empty list is undefined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, Kiln::LogLevel::Error);
    EXPECT_NE(log.Lines().back().text.find("HospitalLevel"), std::string::npos) << log.Lines().back().text;
    EXPECT_NE(log.Lines().back().text.find(inner), std::string::npos) << log.Lines().back().text;
    // The failed value must not linger in memory either: reading the key still gives the fallback.
    EXPECT_EQ(store.GetInt("HospitalLevel", -1), -1);
}

// ---- Where the file lives by default ----

TEST(SettingsPath, LivesInThePerUserDataDirectory)
{
    TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer from getenv. The optional keeps
    // an unset variable distinct from one set to nothing.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);

    const std::string path = Kiln::DefaultSettingsPath("Orv", "Wardhopper");

    // The environment belongs to the whole process, so it is put back before the checks, and a
    // variable that was unset is removed again.
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(fs::path(path), home.Path() / "Orv" / "Wardhopper" / "settings.db");
    // The call must create the directories too, not just compose the path.
    EXPECT_TRUE(fs::is_directory(home.Path() / "Orv" / "Wardhopper"));
}

} // namespace
