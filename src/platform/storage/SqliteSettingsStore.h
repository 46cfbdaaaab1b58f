#pragma once
// Stored settings in one SQLite file: the store the game ships with.
//
// - Every value is read from memory: the whole file is read once at opening, and every write
//   lands in that copy before it goes to the file. Another process writing the same file is not
//   seen (the game holds one running game per file: app/SettingsFileLock).
// - Every Set and Delete is one transaction, and so is every Apply of a batch, committed before
//   the call returns, so a crash or a killed app never loses a write that has returned. Inside
//   BeginBatch/EndBatch (each frame of the game) the writes wait in memory and EndBatch commits
//   them all in one transaction: a kill or a power cut loses at most the batch under way, and
//   never keeps part of it.
// - The file is written through SQLite's write-ahead log with synchronous=FULL: one sync per
//   commit (and a few more when the log is folded back into the file, every WalCheckpointPages
//   pages). Closed, the file goes back to a rollback journal, so a copy in a read-only folder
//   still opens. Where the file system cannot share memory for the log, commits use the
//   rollback journal throughout (four syncs each).
// - Keys and values only ever reach SQLite as bound parameters.
// - Opening a file that is not our store (garbage, truncated or corrupt, another SQLite file, one
//   whose schema is not exactly ours, another application's id, a file that cannot be opened)
//   moves it aside (SettingsFileRecovery) and starts a fresh store. Nothing is ever deleted.
// - A store that can be read but not written (the file or its directory is read-only) is loaded
//   as it is, never moved aside: play goes on, a warning says that changes will not be kept until
//   the file is writable, and every write is kept in memory and retried with the next write.
// - A write that fails for any reason (disk full, read-only, file gone) is logged once with its
//   key, kept in memory (reads return it) and retried with every later commit, until it is
//   stored. Everything waiting is retried in one transaction, so keys written together never
//   reach the file one without the other.
// - Once a write is committed, a debug line names its key and value (Log::Debug; only built
//   when the log keeps debug lines), so a test can tell what a killed run had made durable:
//     Settings: stored "Money" int 40      (float: %.9g; string: "text" with \ and " escaped)
//     Settings: deleted "Money"
//   and as its transaction begins, the same with "writing" and "deleting": a run killed between
//   the two may have stored that value or kept the one before, and no other. A value written
//   inside a batch is logged only when the batch commits. Settings hold no secrets, so values
//   are logged as they are.
// - A data directory that is missing is created. A path that names a directory, a directory that
//   cannot be created, or a store that cannot be opened for any other reason (locked by another
//   process, I/O error) throws SettingsStoreError naming the path and the reason.
#include "storage/SettingsStore.h"
#include "storage/SettingsStoreError.h"

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Kiln {

class SqliteSettingsStore final : public ISettingsStore {
public:
    enum class Access {
        ReadWrite, // creates the file and its directory when missing
        ReadOnly, // opens an existing store and never writes it; writes stay in memory
    };

    // Opens the store at `path` (UTF-8).
    explicit SqliteSettingsStore(std::string path, Access access = Access::ReadWrite);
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
    // One transaction for the whole batch. When it cannot be committed nothing of it reaches the
    // file: every entry is kept in memory and retried, together with whatever else waits, in one
    // transaction with the next write.
    void Apply(const SettingsBatch& batch) override;
    // What the file holds, with the writes still waiting in memory in their place (a waiting
    // delete hides its key), as the reads give them back.
    std::vector<StoredSetting> Entries() const override;

    void BeginBatch() override { ++_batchDepth; }
    // Commits what the batch wrote, when it wrote anything (so a disk that refuses is tried again
    // with each batch that writes, not with every frame).
    void EndBatch() override;

    // Pages the write-ahead log gathers before they are folded back into the file.
    static constexpr int WalCheckpointPages = 256;

    const std::string& Path() const { return _path; }
    // Where a broken file found at opening was moved to; empty when the file was fine or new.
    const std::string& MovedAsidePath() const { return _movedAsidePath; }
    // True while writes cannot reach the file at all (read-only file, directory or access).
    bool IsReadOnly() const { return _readOnly; }
    // True while commits go through the write-ahead log (one sync each).
    bool UsesWriteAheadLog() const { return _wal; }
    // Keys whose last write or delete is held only in memory: waiting for the batch to end, or
    // for the next retry.
    std::size_t UnsavedCount() const override { return _dirty.size(); }
    // Why the writes held in memory have not reached the file, as the failed write itself said
    // (read before any rollback could replace it); empty while everything written is stored or
    // only waits for the frame's batch to end (the error is cleared by each commit that succeeds).
    std::string_view WriteFailure() const override
    {
        if (_dirty.empty())
            return {};
        return _readOnly ? std::string_view("the file cannot be written") : std::string_view(_writeError);
    }
    // Commits the writes held in memory now rather than with the next write: the app is going to
    // the background and may not get another.
    void Save() override
    {
        if (!_dirty.empty())
            Flush();
    }

private:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };
    // What a write puts under a key; monostate is a delete.
    using ValueView = std::variant<std::monostate, int, float, std::string_view>;
    // A key's value as play sees it; monostate: absent.
    using Value = std::variant<std::monostate, int, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false; // written since the file last took it; listed in _dirty
        bool reported = false; // its failure to reach the file has been logged
    };
    using Values = std::map<std::string, Entry, std::less<>>;

    // Opens and checks the file; returns the reason it is not our store, or empty when it is.
    // Throws SettingsStoreError for failures that are not the file's fault.
    std::string TryOpen(bool writable);
    // Reads every row into memory. Throws SettingsStoreError when the file cannot be read.
    void Load();
    // Commits through the write-ahead log where the file system allows it.
    void UseWriteAheadLog();
    void Close();
    void Prepare();
    // Reopens a read-only store for writing once its file and directory allow it.
    bool TryBecomeWritable();

    const Value* Find(std::string_view key) const;
    // Writes into memory; commits at once outside a batch.
    void Store(std::string_view key, ValueView value);
    void Put(std::string_view key, ValueView value);
    // Commits every dirty entry in one transaction, or keeps them all for the next try.
    void Flush();
    // One write or delete within the open transaction; false when it failed.
    bool Write(std::string_view key, ValueView value);
    // Writes every dirty entry in one transaction; false (rolled back, nothing logged) when any
    // of them or the commit failed.
    bool WriteDirty();
    void ReportWriteFailure(std::string_view key) const;
    // Keeps SQLite's error for the write that just failed.
    void NoteWriteError();
    enum class Logged { Writing, Stored };
    static void LogWrite(Logged what, std::string_view key, ValueView value);

    std::string _path;
    std::string _movedAsidePath;
    Access _access;
    bool _readOnly = false;
    bool _wal = false;
    bool _moved = false; // the last commit found the file deleted or renamed
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    Values _values;
    // The entries waiting for the file, in the order they were first written; their map nodes
    // never move, so pointing at them is safe.
    std::vector<Values::value_type*> _dirty;
    int _batchDepth = 0;
    bool _writtenInBatch = false;
    // What the last failed write said; cleared when one succeeds.
    std::string _writeError;
};

} // namespace Kiln
