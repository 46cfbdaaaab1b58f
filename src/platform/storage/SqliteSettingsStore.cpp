#include "storage/SqliteSettingsStore.h"

#include "core/Context.h"
#include "log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace Kiln {

namespace {

namespace fs = std::filesystem;

// Written into the file header at creation, so a file of ours can be told from other SQLite files.
constexpr int ApplicationId = 0x4b6c6e53;
constexpr int SchemaVersion = 1;

constexpr const char* CreateSchema
    = "BEGIN IMMEDIATE;"
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
      " WITHOUT ROWID;"
      "PRAGMA application_id = 1265397331;"
      "PRAGMA user_version = 1;"
      "COMMIT;";
static_assert(ApplicationId == 1265397331, "keep CreateSchema's application_id in step");
static_assert(SchemaVersion == 1, "keep CreateSchema's user_version in step");

// The value column has no declared type, so SQLite keeps each value as it was bound.
constexpr const char* SelectSql = "SELECT kind, value FROM settings WHERE key = ?1";
constexpr const char* UpsertSql = "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
                                  " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM settings WHERE key = ?1";

void Report(LogLevel level, const std::string& line)
{
    if (!Context::HasCurrent()) {
        StderrLogSink().Write(level, line);
        return;
    }
    if (level == LogLevel::Error)
        Log::Error(line);
    else
        Log::Warning(line);
}

SettingsStoreError Failure(const std::string& path, const std::string& reason)
{
    return SettingsStoreError("Cannot open the settings store " + path + ": " + reason);
}

// SQLite reads an empty pointer as NULL; an empty key or value must stay an empty text.
const char* TextOf(std::string_view text) { return text.data() ? text.data() : ""; }

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The file is at fault: moving it aside and starting afresh is the cure. Anything else (locked
// by another process, I/O error, out of memory) would be no better with a fresh file.
bool IsFileAtFault(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Stamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void EnsureWritableDirectory(const std::string& path)
{
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty())
        dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw Failure(path, "cannot create the directory " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec))
        throw Failure(path, dir.string() + " is not a directory");
#if defined(_WIN32)
    if (_access(dir.string().c_str(), 2) != 0)
        throw Failure(path, "the directory " + dir.string() + " is not writable");
#else
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw Failure(path, "the directory " + dir.string() + " is not writable: " + std::strerror(errno));
#endif
}

// Looks at the file before SQLite does: SQLite would treat a journal lying next to a file that is
// not a database at all as its own and roll it back or throw it away, so such a file is caught
// here and moved aside together with whatever lies next to it. Returns why it is not ours, or
// empty when SQLite should look (absent, empty, unreadable here, or an SQLite file).
std::string Sniff(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return {};
    if (status.type() != fs::file_type::regular)
        return "it is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    static constexpr char Magic[16] = "SQLite format 3";
    char head[sizeof Magic] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (got == 0)
        return {};
    if (got < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, Magic, sizeof Magic) != 0)
        return "it is not an SQLite database";
    return {};
}

// Resets a statement when the read or write using it is over, so it holds no lock.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : _path(std::move(path))
{
    if (_path.empty())
        throw SettingsStoreError("Cannot open the settings store: the path is empty");
    EnsureWritableDirectory(_path);
    try {
        std::string reason = Sniff(_path);
        if (reason.empty())
            reason = TryOpen();
        if (!reason.empty()) {
            Close();
            MoveAside(reason);
            reason = TryOpen();
            if (!reason.empty())
                throw Failure(_path, "a fresh store could not be made there (" + reason + ")");
        }
        Prepare();
    } catch (...) {
        Close();
        throw;
    }
}

SqliteSettingsStore::~SqliteSettingsStore() { Close(); }

std::string SqliteSettingsStore::TryOpen()
{
    const int opened = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(opened);
        Close();
        // It is there but cannot be opened (unreadable, not a regular file): it is in the way.
        if ((opened & 0xff) == SQLITE_CANTOPEN && Exists(_path))
            return "it cannot be opened: " + message;
        throw Failure(_path, message);
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another copy of the game holding the file waits this long before we give up.
    sqlite3_busy_timeout(_db, 2000);
    // Even a pragma reads the file's header, so a file that is not a database fails here first.
    if (const int rc = sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if (!IsFileAtFault(rc))
            throw Failure(_path, sqlite3_errmsg(_db));
        return sqlite3_errmsg(_db);
    }
    if (sqlite3_db_readonly(_db, "main") == 1)
        return "it can only be opened read-only";

    // Runs one query of a single integer or text; file faults come back as the reason.
    std::string reason;
    auto query = [&](const char* sql, auto&& onRow) -> bool {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                onRow(statement);
        }
        sqlite3_finalize(statement);
        if (rc == SQLITE_OK || rc == SQLITE_DONE)
            return true;
        if (!IsFileAtFault(rc))
            throw Failure(_path, sqlite3_errmsg(_db));
        reason = sqlite3_errmsg(_db);
        return false;
    };

    std::string check;
    if (!query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (check.empty())
                check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }))
        return reason;
    if (check != "ok")
        return "it is damaged: " + check;

    int applicationId = 0;
    int objects = 0;
    std::string columns;
    if (!query("PRAGMA application_id", [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); })
        || !query("SELECT count(*) FROM sqlite_master", [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); })
        || !query("SELECT name FROM pragma_table_info('settings') ORDER BY cid", [&](sqlite3_stmt* s) {
               columns += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) + std::string(" ");
           }))
        return reason;

    if (applicationId != 0 && applicationId != ApplicationId)
        return "it is another application's SQLite database (application id " + std::to_string(applicationId) + ")";
    if (objects == 0) {
        // A new (or empty) file: make it ours, all in one transaction.
        char* message = nullptr;
        const int rc = sqlite3_exec(_db, CreateSchema, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const std::string text = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (!IsFileAtFault(rc))
                throw Failure(_path, "cannot create the settings table: " + text);
            return text;
        }
        return {};
    }
    if (columns != "key kind value ")
        return "it is an SQLite database without our settings table";
    return {};
}

void SqliteSettingsStore::Prepare()
{
    for (auto [sql, statement] : {std::pair{SelectSql, &_select}, std::pair{UpsertSql, &_upsert},
                                  std::pair{DeleteSql, &_delete}}) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            throw Failure(_path, sqlite3_errmsg(_db));
    }
}

void SqliteSettingsStore::Close()
{
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void SqliteSettingsStore::MoveAside(const std::string& reason)
{
    const std::string base = _path + ".broken-" + Stamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-journal") || Exists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(_path, aside, ec);
    if (ec)
        throw Failure(_path, "it is not a settings store (" + reason + ") and could not be moved aside to " + aside
                                 + ": " + ec.message());
    // A journal left next to the broken file belongs to it: a fresh file must not replay it, and
    // the moved file may need it to be read again.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string companion = _path + suffix;
        if (!Exists(companion))
            continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec)
            throw Failure(_path, "moved it aside to " + aside + " but could not move " + companion + " after it: "
                                     + ec.message());
    }
    _movedAsidePath = aside;
    Report(LogLevel::Warning, "Settings file " + _path + " is not a settings store (" + reason + "); moved it to "
                                  + aside + " and started a fresh one");
}

bool SqliteSettingsStore::Find(std::string_view key) const
{
    sqlite3_bind_text64(_select, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        ReportFailure("read", key);
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return false;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    if (!Find(key))
        return defaultValue;
    ResetOnExit reset{_select};
    if (sqlite3_column_int(_select, 0) != static_cast<int>(Kind::Int)
        || sqlite3_column_type(_select, 1) != SQLITE_INTEGER)
        return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(_select, 1);
    if (value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    if (!Find(key))
        return defaultValue;
    ResetOnExit reset{_select};
    if (sqlite3_column_int(_select, 0) != static_cast<int>(Kind::Float))
        return defaultValue;
    switch (sqlite3_column_type(_select, 1)) {
    case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(_select, 1));
    // SQLite stores a bound NaN as NULL; under a float key that is what it was.
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    default: return defaultValue;
    }
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    if (!Find(key))
        return std::string(defaultValue);
    ResetOnExit reset{_select};
    if (sqlite3_column_int(_select, 0) != static_cast<int>(Kind::String)
        || sqlite3_column_type(_select, 1) != SQLITE_TEXT)
        return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_select, 1)));
}

bool SqliteSettingsStore::HasKey(std::string_view key) const
{
    if (!Find(key))
        return false;
    ResetOnExit reset{_select};
    return true;
}

sqlite3_stmt* SqliteSettingsStore::BeginWrite(std::string_view key, Kind kind)
{
    sqlite3_bind_text64(_upsert, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(_upsert, 2, static_cast<int>(kind));
    return _upsert;
}

void SqliteSettingsStore::Run(sqlite3_stmt* statement, const char* what, std::string_view key)
{
    ResetOnExit reset{statement};
    // Outside a transaction each statement commits on its own, synced before step returns.
    if (sqlite3_step(statement) != SQLITE_DONE)
        ReportFailure(what, key);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value)
{
    sqlite3_stmt* statement = BeginWrite(key, Kind::Int);
    sqlite3_bind_int(statement, 3, value);
    Run(statement, "write", key);
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value)
{
    sqlite3_stmt* statement = BeginWrite(key, Kind::Float);
    sqlite3_bind_double(statement, 3, static_cast<double>(value));
    Run(statement, "write", key);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value)
{
    sqlite3_stmt* statement = BeginWrite(key, Kind::String);
    sqlite3_bind_text64(statement, 3, TextOf(value), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    Run(statement, "write", key);
}

void SqliteSettingsStore::DeleteKey(std::string_view key)
{
    sqlite3_bind_text64(_delete, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    Run(_delete, "delete", key);
}

void SqliteSettingsStore::ReportFailure(const char* what, std::string_view key) const
{
    Report(LogLevel::Error, std::string("Settings: could not ") + what + " \"" + std::string(key) + "\" in " + _path
                                + ": " + sqlite3_errmsg(_db));
}

} // namespace Kiln
