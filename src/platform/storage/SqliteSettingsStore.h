#pragma once
// Stored settings in one SQLite file: the store the game ships with.
//
// - Every Set and Delete is one transaction, committed with synchronous=FULL before the call
//   returns, so a crash or a killed app never loses a write that has returned.
// - Keys and values only ever reach SQLite as bound parameters.
// - Opening a file that is not our store (garbage, truncated or corrupt, another SQLite file
//   without our table, a file that cannot be read or written) moves it aside next to itself as
//   "<name>.broken-YYYYMMDD-HHMMSS" (with "-2", "-3"... when taken), logs a warning naming both
//   paths, and starts a fresh store. Nothing is ever deleted.
// - A data directory that is missing is created. One that cannot be created or written, or a
//   store that cannot be opened for any other reason (locked by another process, I/O error),
//   throws SettingsStoreError naming the path and the reason.
// - A write that fails after opening (disk full, file gone) is logged as an error and the value
//   is not stored; the game keeps running.
//
// Log lines go to the current context's log, or to standard error while no context is installed
// (the store is usually opened before the context that will borrow it).
#include "storage/SettingsStore.h"

#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Kiln {

class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteSettingsStore final : public ISettingsStore {
public:
    // Opens the store at `path` (UTF-8), creating it and its directory when missing.
    explicit SqliteSettingsStore(std::string path);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

    const std::string& Path() const { return _path; }
    // Where a broken file found at opening was moved to; empty when the file was fine or new.
    const std::string& MovedAsidePath() const { return _movedAsidePath; }

private:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };

    // Opens and checks the file; returns the reason it is not our store, or empty when it is.
    // Throws SettingsStoreError for failures that are not the file's fault.
    std::string TryOpen();
    void Close();
    void MoveAside(const std::string& reason);
    void Prepare();

    // Steps the read statement for `key`; true when a row was found (read its columns, then
    // reset). Failures are logged and read as absent.
    bool Find(std::string_view key) const;
    // Binds key and kind to the write statement; the caller binds the value (parameter 3).
    sqlite3_stmt* BeginWrite(std::string_view key, Kind kind);
    void Run(sqlite3_stmt* statement, const char* what, std::string_view key);
    void ReportFailure(const char* what, std::string_view key) const;

    std::string _path;
    std::string _movedAsidePath;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

} // namespace Kiln
