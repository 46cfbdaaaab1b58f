#include "storage/SqliteSettingsStore.h"

#include "log/Log.h"
#include "storage/SettingsFileRecovery.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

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

// The whole schema of a store: a file whose schema differs in anything (types, key constraint, a
// view in the table's place, other tables or triggers) is not ours, however alike it looks.
// SQLite keeps this text in sqlite_master exactly as it was created.
constexpr const char* SettingsTableSql
    = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* CreateSchema
    = "BEGIN IMMEDIATE;"
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "PRAGMA application_id = 1265397331;"
      "PRAGMA user_version = 1;"
      "COMMIT;";
static_assert(ApplicationId == 1265397331, "keep CreateSchema's application_id in step");
static_assert(SchemaVersion == 1, "keep CreateSchema's user_version in step");

// The value column has no declared type, so SQLite keeps each value as it was bound.
constexpr const char* SelectAllSql = "SELECT key, kind, value FROM settings";
constexpr const char* UpsertSql = "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
                                  " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM settings WHERE key = ?1";

SettingsStoreError Failure(const std::string& path, const std::string& reason)
{
    return SettingsStoreError("Cannot open the settings store " + path + ": " + reason);
}

// SQLite reads an empty pointer as NULL; an empty key or value must stay an empty text.
const char* TextOf(std::string_view text)
{
    return text.data() ? text.data() : "";
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

fs::path DirectoryOf(const std::string& path)
{
    fs::path dir = fs::path(path).parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

bool CanWrite(const fs::path& path, bool isDirectory)
{
#if defined(_WIN32)
    (void)isDirectory;
    return _access(path.string().c_str(), 2) == 0;
#else
    return ::access(path.c_str(), isDirectory ? W_OK | X_OK : W_OK) == 0;
#endif
}

// "saves/" or "." names a directory: opening it as a file would only end in a confusing attempt
// to move the directory aside into itself.
bool NamesDirectory(const std::string& path)
{
    const fs::path p(path);
    return !p.has_filename() || p.filename() == "." || p.filename() == "..";
}

// The file is at fault: moving it aside and starting afresh is the cure. Anything else (locked
// by another process, I/O error, out of memory) would be no better with a fresh file.
bool IsFileAtFault(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Makes the directory when missing. Returns whether new files can be made in it.
bool PrepareDirectory(const std::string& path)
{
    const fs::path dir = DirectoryOf(path);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw Failure(path, "cannot create the directory " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec))
        throw Failure(path, dir.string() + " is not a directory");
    return CanWrite(dir, true);
}

void ThrowUnwritableDirectory(const std::string& path)
{
    const std::string dir = DirectoryOf(path).string();
#if defined(_WIN32)
    throw Failure(path, "the directory " + dir + " is not writable");
#else
    // Asked again: errno from the first check may be long overwritten by now.
    const int error = ::access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
    throw Failure(
        path, "the directory " + dir + " is not writable" + (error ? ": " + std::string(std::strerror(error)) : ""));
#endif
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

SqliteSettingsStore::SqliteSettingsStore(std::string path, Access access)
    : _path(std::move(path))
    , _access(access)
{
    if (_path.empty())
        throw SettingsStoreError("Cannot open the settings store: the path is empty");
    if (NamesDirectory(_path))
        throw Failure(_path,
            "the path names a directory; give a file in it instead, such as "
                + (fs::path(_path) / "settings.db").lexically_normal().string());
    const bool readWrite = access == Access::ReadWrite;
    const bool directoryWritable = readWrite ? PrepareDirectory(_path) : false;
    if (readWrite && !directoryWritable && !Exists(_path))
        ThrowUnwritableDirectory(_path);
    // A store we can read but not write is still the player's progress: open it read-only rather
    // than let SQLite fail on the journal it cannot make next to it.
    const bool fileWritable = !Exists(_path) || CanWrite(_path, false);
    try {
        std::string reason = SettingsFileRecovery::Sniff(_path);
        if (reason.empty())
            reason = TryOpen(readWrite && directoryWritable && fileWritable);
        if (!reason.empty()) {
            Close();
            if (!readWrite)
                throw Failure(_path, "it is not a settings store (" + reason + ")");
            if (!directoryWritable)
                throw Failure(_path,
                    "it is not a settings store (" + reason + ") and the directory " + DirectoryOf(_path).string()
                        + " is not writable, so it cannot be moved aside");
            _movedAsidePath = SettingsFileRecovery::MoveAside(_path, reason);
            reason = TryOpen(true);
            if (!reason.empty())
                throw Failure(_path, "a fresh store could not be made there (" + reason + ")");
        }
        Prepare();
        Load();
    } catch (...) {
        Close();
        throw;
    }
    if (!_readOnly)
        UseWriteAheadLog();
    if (_readOnly) {
        const std::string why = !readWrite ? "it was opened read-only"
            : !directoryWritable           ? "the directory " + DirectoryOf(_path).string() + " is read-only"
                                           : "the file is read-only";
        Log::Warning("Settings file " + _path + " cannot be written (" + why
            + "); progress is loaded, but changes will not be kept until the file is writable");
    }
}

SqliteSettingsStore::~SqliteSettingsStore()
{
    if (!_dirty.empty())
        Flush();
    // Back to a rollback journal at rest: a file in write-ahead mode cannot be opened where its
    // folder is read-only. Busy (another reader has it open) leaves the log for the next run.
    if (_db && _wal)
        sqlite3_exec(_db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    Close();
}

std::string SqliteSettingsStore::TryOpen(bool writable)
{
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int opened = sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr);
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
    _readOnly = sqlite3_db_readonly(_db, "main") == 1;

    // Runs one query; file faults come back as the reason.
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
    auto text = [](sqlite3_stmt* s, int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return std::string(t ? t : "");
    };

    std::string check;
    if (!query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (check.empty())
                check = text(s, 0);
        }))
        return reason;
    if (check != "ok")
        return "it is damaged: " + check;

    int applicationId = 0;
    int objects = 0;
    bool ours = false;
    if (!query("PRAGMA application_id", [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); })
        || !query("SELECT type, name, tbl_name, sql FROM sqlite_master", [&](sqlite3_stmt* s) {
               ++objects;
               ours = text(s, 0) == "table" && text(s, 1) == "settings" && text(s, 2) == "settings"
                   && text(s, 3) == SettingsTableSql;
           }))
        return reason;

    if (applicationId != 0 && applicationId != ApplicationId)
        return "it is another application's SQLite database (application id " + std::to_string(applicationId) + ")";
    if (objects == 0) {
        if (_readOnly)
            return "it holds no settings table and cannot be written to make one";
        // A new (or empty) file: make it ours, all in one transaction.
        char* message = nullptr;
        const int rc = sqlite3_exec(_db, CreateSchema, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const std::string failure = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (!IsFileAtFault(rc))
                throw Failure(_path, "cannot create the settings table: " + failure);
            return failure;
        }
        return {};
    }
    if (objects != 1 || !ours)
        return "it is an SQLite database without our settings table, or with other objects beside it";
    return {};
}

void SqliteSettingsStore::Prepare()
{
    for (auto [sql, statement] : { std::pair { UpsertSql, &_upsert }, std::pair { DeleteSql, &_delete } }) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            throw Failure(_path, sqlite3_errmsg(_db));
    }
}

void SqliteSettingsStore::Close()
{
    for (sqlite3_stmt** statement : { &_upsert, &_delete }) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

bool SqliteSettingsStore::TryBecomeWritable()
{
    if (_access != Access::ReadWrite || !CanWrite(_path, false) || !CanWrite(DirectoryOf(_path), true))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_db_readonly(db, "main") != 0
        || sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    Close();
    _db = db;
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
    try {
        Prepare();
    } catch (const SettingsStoreError& e) {
        // The old connection is gone; without statements every read gives its default, so say so.
        Log::Error(std::string("Settings: reopening for writing failed: ") + e.what());
        return false;
    }
    _readOnly = false;
    UseWriteAheadLog();
    Log::Info("Settings file " + _path + " can be written again; changes kept in memory are being stored");
    return true;
}

void SqliteSettingsStore::Load()
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_db, SelectAllSql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(statement)) != SQLITE_ROW)
            break;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string_view keyText(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        const int type = sqlite3_column_type(statement, 2);
        Value value;
        // A row of one kind holding another (never written by us) reads as absent, as it did when
        // reads went to the file.
        switch (sqlite3_column_int(statement, 1)) {
        case static_cast<int>(Kind::Int):
            if (type == SQLITE_INTEGER) {
                const sqlite3_int64 i = sqlite3_column_int64(statement, 2);
                if (i >= INT_MIN && i <= INT_MAX)
                    value = static_cast<int>(i);
            }
            break;
        case static_cast<int>(Kind::Float):
            // SQLite stores a bound NaN as NULL; under a float key that is what it was.
            if (type == SQLITE_FLOAT)
                value = static_cast<float>(sqlite3_column_double(statement, 2));
            else if (type == SQLITE_NULL)
                value = std::numeric_limits<float>::quiet_NaN();
            break;
        case static_cast<int>(Kind::String):
            if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
                value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
            }
            break;
        default:
            break;
        }
        _values.insert_or_assign(std::string(keyText), Entry { std::move(value) });
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw Failure(_path, std::string("cannot read it: ") + sqlite3_errmsg(_db));
    _dirty.reserve(64);
}

void SqliteSettingsStore::UseWriteAheadLog()
{
    // The mode the file is in comes back as a row: "wal" once it took.
    sqlite3_stmt* statement = nullptr;
    _wal = sqlite3_prepare_v2(_db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW
        && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal") == 0;
    sqlite3_finalize(statement);
    if (_wal) {
        // Each fold costs a few syncs; a log of at most a megabyte folds every few hundred commits
        // (an hour of play or so) and keeps a store of a few pages from holding more beside it.
        const std::string pages = "PRAGMA wal_autocheckpoint = " + std::to_string(WalCheckpointPages);
        sqlite3_exec(_db, pages.c_str(), nullptr, nullptr, nullptr);
    }
}

const SqliteSettingsStore::Value* SqliteSettingsStore::Find(std::string_view key) const
{
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second.value;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    const Value* value = Find(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : defaultValue;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const Value* value = Find(key);
    return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : defaultValue;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* value = Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                                : std::string(defaultValue);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const
{
    const Value* value = Find(key);
    return value && !std::holds_alternative<std::monostate>(*value);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value)
{
    Store(key, value);
}
void SqliteSettingsStore::SetFloat(std::string_view key, float value)
{
    Store(key, value);
}
void SqliteSettingsStore::SetString(std::string_view key, std::string_view value)
{
    Store(key, value);
}
void SqliteSettingsStore::DeleteKey(std::string_view key)
{
    Store(key, std::monostate {});
}

namespace {

// A value as a write sees it.
template <class V> std::variant<std::monostate, int, float, std::string_view> ViewOf(const V& value)
{
    return std::visit(
        [](const auto& x) -> std::variant<std::monostate, int, float, std::string_view> {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                return std::string_view(x);
            else
                return x;
        },
        value);
}

} // namespace

void SqliteSettingsStore::Store(std::string_view key, ValueView value)
{
    Put(key, value);
    if (_batchDepth == 0)
        Flush();
}

// A key written before is written in place: in a steady game only a new key costs a node and its
// text (and a text value that outgrows the last one).
void SqliteSettingsStore::Put(std::string_view key, ValueView value)
{
    auto it = _values.find(key);
    if (it == _values.end())
        it = _values.emplace(std::string(key), Entry {}).first;
    Value& kept = it->second.value;
    std::visit(
        [&](auto x) {
            if constexpr (std::is_same_v<decltype(x), std::string_view>) {
                if (std::string* text = std::get_if<std::string>(&kept))
                    text->assign(x);
                else
                    kept = std::string(x);
            } else {
                kept = x;
            }
        },
        value);
    if (!it->second.dirty) {
        it->second.dirty = true;
        _dirty.push_back(&*it);
    }
    _writtenInBatch = true;
}

void SqliteSettingsStore::Apply(const SettingsBatch& batch)
{
    if (batch.Empty())
        return;
    // All of it reaches the file in the commit that takes the first of it, or none of it does.
    for (const SettingsBatch::Entry& entry : batch.Entries())
        Put(entry.key, ViewOf(entry.value));
    if (_batchDepth == 0)
        Flush();
}

void SqliteSettingsStore::EndBatch()
{
    if (_batchDepth > 0 && --_batchDepth > 0)
        return;
    if (_writtenInBatch)
        Flush();
}

void SqliteSettingsStore::Flush()
{
    _writtenInBatch = false;
    if (_dirty.empty())
        return;
    // All or nothing: what waits may hold a price and what it bought, which must reach the file
    // together.
    if ((!_readOnly || TryBecomeWritable()) && WriteDirty()) {
        for (Values::value_type* entry : _dirty) {
            entry->second.dirty = false;
            entry->second.reported = false;
        }
        _dirty.clear();
        return;
    }
    // Nothing reached the file; each key is still reported once.
    for (Values::value_type* entry : _dirty) {
        if (!entry->second.reported)
            ReportWriteFailure(entry->first);
        entry->second.reported = true;
    }
}

bool SqliteSettingsStore::WriteDirty()
{
    if (!_db)
        return false;
    // The log is open already, so a commit into a file deleted or renamed under the running game
    // would succeed into a file nobody will ever open again: a failure, not a write.
    int moved = 0;
    _moved = sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
    if (_moved) {
        _writeError = "the file was deleted or moved away while the game ran";
        return false;
    }
    for (const Values::value_type* entry : _dirty)
        LogWrite(Logged::Writing, entry->first, ViewOf(entry->second.value));
    // Each failure's own error is read before a rollback, which sets one of its own.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        NoteWriteError();
        return false;
    }
    for (const Values::value_type* entry : _dirty) {
        if (!Write(entry->first, ViewOf(entry->second.value))) {
            NoteWriteError();
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        NoteWriteError();
        // A failed commit may leave the transaction open; it must not swallow later writes.
        if (!sqlite3_get_autocommit(_db))
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    _writeError.clear();
    for (const Values::value_type* entry : _dirty)
        LogWrite(Logged::Stored, entry->first, ViewOf(entry->second.value));
    return true;
}

void SqliteSettingsStore::NoteWriteError()
{
    _writeError = _db ? sqlite3_errmsg(_db) : "the store is closed";
}

namespace {
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A line break in a value must not start what looks like another log line.
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '"';
}
} // namespace

void SqliteSettingsStore::LogWrite(Logged what, std::string_view key, ValueView value)
{
    if (!Log::DebugEnabled())
        return;
    const bool erase = std::holds_alternative<std::monostate>(value);
    std::string line = what == Logged::Writing ? (erase ? "Settings: deleting " : "Settings: writing ")
                                               : (erase ? "Settings: deleted " : "Settings: stored ");
    AppendQuoted(line, key);
    if (const int* i = std::get_if<int>(&value)) {
        line += " int " + std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // Nine significant digits give back the very float that was stored.
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(*f));
        line += " float ";
        line += digits;
    } else if (const std::string_view* text = std::get_if<std::string_view>(&value)) {
        line += " string ";
        AppendQuoted(line, *text);
    }
    Log::Debug(line);
}

bool SqliteSettingsStore::Write(std::string_view key, ValueView value)
{
    if (!_upsert || !_delete)
        return false;
    sqlite3_stmt* statement = std::holds_alternative<std::monostate>(value) ? _delete : _upsert;
    ResetOnExit reset { statement };
    sqlite3_bind_text64(statement, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else if (const std::string_view* s = std::get_if<std::string_view>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text64(statement, 3, TextOf(*s), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return sqlite3_step(statement) == SQLITE_DONE;
}

void SqliteSettingsStore::ReportWriteFailure(std::string_view key) const
{
    const std::string reason = _readOnly ? std::string("the file cannot be written")
        : !_writeError.empty()           ? _writeError
        : _db                            ? std::string(sqlite3_errmsg(_db))
                                         : std::string("the store is closed");
    const char* fate = _access == Access::ReadOnly ? "; the value is kept in memory only"
                                                   : "; the value is kept in memory and written with the next change";
    Log::Error("Settings: could not store \"" + std::string(key) + "\" in " + _path + ": " + reason + fate);
}

std::vector<StoredSetting> SqliteSettingsStore::Entries() const
{
    // Play reads from the copy in memory, writes still waiting for the file included, so the
    // listing is that copy: what no read could give back was never loaded into it.
    std::vector<StoredSetting> entries;
    entries.reserve(_values.size());
    for (const auto& stored : _values) {
        std::visit(
            [&](const auto& x) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                    entries.push_back({ stored.first, SettingsBatch::Value(x) });
            },
            stored.second.value);
    }
    return entries;
}

} // namespace Kiln
