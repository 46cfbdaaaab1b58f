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
constexpr const char* SelectSql = "SELECT kind, value FROM settings WHERE key = ?1";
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
    } catch (...) {
        Close();
        throw;
    }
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
    for (auto [sql, statement] :
        { std::pair { SelectSql, &_select }, std::pair { UpsertSql, &_upsert }, std::pair { DeleteSql, &_delete } }) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            throw Failure(_path, sqlite3_errmsg(_db));
    }
}

void SqliteSettingsStore::Close()
{
    for (sqlite3_stmt** statement : { &_select, &_upsert, &_delete }) {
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
    Log::Info("Settings file " + _path + " can be written again; changes kept in memory are being stored");
    return true;
}

bool SqliteSettingsStore::Find(std::string_view key) const
{
    if (!_select)
        return false;
    sqlite3_bind_text64(_select, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Log::Error("Settings: could not read \"" + std::string(key) + "\" in " + _path + ": " + sqlite3_errmsg(_db));
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return false;
}

const SqliteSettingsStore::Value* SqliteSettingsStore::FindUnsaved(std::string_view key) const
{
    if (_unsaved.empty())
        return nullptr;
    const auto it = _unsaved.find(key);
    return it == _unsaved.end() ? nullptr : &it->second.value;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    if (const Value* kept = FindUnsaved(key))
        return std::holds_alternative<int>(*kept) ? std::get<int>(*kept) : defaultValue;
    if (!Find(key))
        return defaultValue;
    ResetOnExit reset { _select };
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
    if (const Value* kept = FindUnsaved(key))
        return std::holds_alternative<float>(*kept) ? std::get<float>(*kept) : defaultValue;
    if (!Find(key))
        return defaultValue;
    ResetOnExit reset { _select };
    if (sqlite3_column_int(_select, 0) != static_cast<int>(Kind::Float))
        return defaultValue;
    switch (sqlite3_column_type(_select, 1)) {
    case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(_select, 1));
    // SQLite stores a bound NaN as NULL; under a float key that is what it was.
    case SQLITE_NULL:
        return std::numeric_limits<float>::quiet_NaN();
    default:
        return defaultValue;
    }
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    if (const Value* kept = FindUnsaved(key))
        return std::holds_alternative<std::string>(*kept) ? std::get<std::string>(*kept) : std::string(defaultValue);
    if (!Find(key))
        return std::string(defaultValue);
    ResetOnExit reset { _select };
    if (sqlite3_column_int(_select, 0) != static_cast<int>(Kind::String)
        || sqlite3_column_type(_select, 1) != SQLITE_TEXT)
        return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_select, 1)));
}

bool SqliteSettingsStore::HasKey(std::string_view key) const
{
    if (const Value* kept = FindUnsaved(key))
        return !std::holds_alternative<std::monostate>(*kept);
    if (!Find(key))
        return false;
    ResetOnExit reset { _select };
    return true;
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

// A batch's value as a write sees it.
std::variant<std::monostate, int, float, std::string_view> ViewOf(const SettingsBatch::Value& value)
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
    const auto keep = [](ValueView v) {
        return std::visit(
            [](auto x) -> Value {
                if constexpr (std::is_same_v<decltype(x), std::string_view>)
                    return std::string(x);
                else
                    return x;
            },
            v);
    };
    // The usual case writes straight through and allocates nothing.
    if (_unsaved.empty() && !_readOnly) {
        LogWrite(Logged::Writing, key, value);
        if (Write(key, value)) {
            _writeError.clear();
            LogWrite(Logged::Stored, key, value);
            return;
        }
        NoteWriteError();
        ReportWriteFailure(key);
        _unsaved.emplace(std::string(key), Unsaved { keep(value), true });
        return;
    }
    // Something waits already: this value joins it (the newest write of a key wins) and everything
    // waiting is tried again.
    if (const auto it = _unsaved.find(key); it != _unsaved.end())
        it->second.value = keep(value);
    else
        _unsaved.emplace(std::string(key), Unsaved { keep(value), false });
    RetryUnsaved();
}

void SqliteSettingsStore::Apply(const SettingsBatch& batch)
{
    const std::span<const SettingsBatch::Entry> entries = batch.Entries();
    if (entries.empty())
        return;
    const auto kept
        = [](const SettingsBatch::Value& v) { return std::visit([](const auto& x) -> Value { return x; }, v); };
    if (_unsaved.empty() && !_readOnly) {
        if (WriteTogether(entries.size(), [&](std::size_t i) {
                return std::pair<std::string_view, ValueView> { entries[i].key, ViewOf(entries[i].value) };
            }))
            return;
        for (const SettingsBatch::Entry& entry : entries) {
            ReportWriteFailure(entry.key);
            _unsaved.insert_or_assign(entry.key, Unsaved { kept(entry.value), true });
        }
        return;
    }
    for (const SettingsBatch::Entry& entry : entries) {
        if (const auto it = _unsaved.find(entry.key); it != _unsaved.end())
            it->second.value = kept(entry.value);
        else
            _unsaved.emplace(entry.key, Unsaved { kept(entry.value), false });
    }
    RetryUnsaved();
}

void SqliteSettingsStore::RetryUnsaved()
{
    if (!_readOnly || TryBecomeWritable()) {
        // All or nothing: what waits may hold a price and what it bought, which must reach the
        // file together.
        std::vector<std::pair<std::string_view, ValueView>> views;
        views.reserve(_unsaved.size());
        for (const auto& [key, unsaved] : _unsaved)
            views.emplace_back(key,
                std::visit(
                    [](const auto& x) -> ValueView {
                        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                            return std::string_view(x);
                        else
                            return x;
                    },
                    unsaved.value));
        if (WriteTogether(views.size(), [&](std::size_t i) { return views[i]; })) {
            _unsaved.clear();
            return;
        }
    }
    // Nothing reached the file; each key is still reported once.
    for (auto& [key, unsaved] : _unsaved) {
        if (!unsaved.reported)
            ReportWriteFailure(key);
        unsaved.reported = true;
    }
}

template <class At> bool SqliteSettingsStore::WriteTogether(std::size_t count, At at)
{
    if (!_db)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [key, value] = at(i);
        LogWrite(Logged::Writing, key, value);
    }
    // Each failure's own error is read before a rollback, which sets one of its own.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        NoteWriteError();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto [key, value] = at(i);
        if (!Write(key, value)) {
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
    for (std::size_t i = 0; i < count; ++i) {
        const auto [key, value] = at(i);
        LogWrite(Logged::Stored, key, value);
    }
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
    // Outside a transaction each statement commits on its own, synced before step returns.
    return sqlite3_step(statement) == SQLITE_DONE;
}

void SqliteSettingsStore::ReportWriteFailure(std::string_view key) const
{
    const std::string_view reason = _readOnly ? std::string_view("the file cannot be written")
        : !_writeError.empty()                 ? std::string_view(_writeError)
        : _db                                  ? std::string_view(sqlite3_errmsg(_db))
                                               : std::string_view("the store is closed");
    const char* fate = _access == Access::ReadOnly ? "; the value is kept in memory only"
                                                   : "; the value is kept in memory and written with the next change";
    Log::Error("Settings: could not store \"" + std::string(key) + "\" in " + _path + ": " + std::string(reason) + fate);
}

std::vector<StoredSetting> SqliteSettingsStore::Entries() const
{
    std::map<std::string, SettingsBatch::Value, std::less<>> values;
    if (_db) {
        // Read apart from the prepared statements: a listing is rare (a recording's start).
        sqlite3_stmt* list = nullptr;
        int rc = sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM settings", -1, &list, nullptr);
        while (list && (rc = sqlite3_step(list)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(list, 0)));
            const int kind = sqlite3_column_int(list, 1);
            const int type = sqlite3_column_type(list, 2);
            // The same rules as GetInt, GetFloat and GetString: what they would not return is left out.
            if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(list, 2);
                if (value >= INT_MIN && value <= INT_MAX)
                    values.emplace(std::move(key), static_cast<int>(value));
            } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
                values.emplace(std::move(key),
                    type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                        : static_cast<float>(sqlite3_column_double(list, 2)));
            } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(list, 2));
                values.emplace(std::move(key),
                    std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(list, 2))));
            }
        }
        if (rc != SQLITE_DONE)
            Log::Error("Settings: could not list the keys of " + _path + ": " + sqlite3_errmsg(_db));
        sqlite3_finalize(list);
    }
    for (const auto& [key, unsaved] : _unsaved) {
        if (std::holds_alternative<std::monostate>(unsaved.value)) {
            if (const auto it = values.find(key); it != values.end())
                values.erase(it);
            continue;
        }
        SettingsBatch::Value value;
        std::visit(
            [&](const auto& x) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                    value = x;
            },
            unsaved.value);
        values.insert_or_assign(key, std::move(value));
    }
    std::vector<StoredSetting> entries;
    entries.reserve(values.size());
    for (auto& [key, value] : values)
        entries.push_back({ key, std::move(value) });
    return entries;
}

} // namespace Kiln
