// The settings store on a real file: what a frame's commit costs (time and syncs) and what a read
// costs, beside the same done the way the store did before (each write its own transaction with a
// rollback journal, each read a query of the file), measured in the same run on the same disk.
// The files live in the system's temp directory (TMPDIR); the game's own live in the per-user
// data directory, usually on the same disk.
#include "BenchWorld.h"
#include "SyncCountingVfs.h"

#include "storage/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* MoneyKey = "DataValue MoneyDataKey";
constexpr const char* PatientsKey = "CurrentPatientsAmount";

// A directory of the benchmark's own, removed afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "settings-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        _path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    std::string File() const { return (_path / "settings.db").string(); }

private:
    fs::path _path;
};

void ReportSyncs(benchmark::State& state, const Bench::SyncCountingVfs& vfs, long before)
{
    state.counters["syncs/op"] = benchmark::Counter(double(vfs.Syncs() - before), benchmark::Counter::kAvgIterations);
}

// A delivered patient as the game stores it: its pay and the hospital's count, in the frame's one
// commit.
void StoreFrameCommitOfADelivery(benchmark::State& state)
{
    Bench::World world;
    ScratchDir dir;
    Bench::SyncCountingVfs vfs;
    Kiln::SqliteSettingsStore store(dir.File());
    int money = 0;
    const auto frame = [&] {
        store.BeginBatch();
        store.SetInt(MoneyKey, ++money);
        store.SetInt(PatientsKey, money % 10);
        store.EndBatch();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const long syncs = vfs.Syncs();
    Bench::AllocationScope allocations;
    for (auto _ : state)
        frame();
    ReportSyncs(state, vfs, syncs);
    Bench::ReportAllocations(state, allocations);
    state.counters["wal"] = store.UsesWriteAheadLog() ? 1 : 0;
}
BENCHMARK(StoreFrameCommitOfADelivery)->UseRealTime();

// The same two writes as the store made them before frames were batches: each one its own
// transaction with a rollback journal and synchronous=FULL. `syncs/op` counts what SQLite asks of
// its files; the folder's own sync after the journal is made comes on top (one a transaction,
// as strace shows).
void RollbackJournalDeliveryBeside(benchmark::State& state)
{
    ScratchDir dir;
    Bench::SyncCountingVfs vfs;
    sqlite3* db = nullptr;
    sqlite3_open(dir.File().c_str(), &db);
    sqlite3_exec(db,
        "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO settings(key, kind, value) VALUES(?1, 0, ?2)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, &upsert, nullptr);
    int money = 0;
    const auto write = [&](const char* key, int value) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    const long syncs = vfs.Syncs();
    for (auto _ : state) {
        write(MoneyKey, ++money);
        write(PatientsKey, money % 10);
    }
    ReportSyncs(state, vfs, syncs);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(RollbackJournalDeliveryBeside)->UseRealTime();

// What the sound switch costs each time a sound plays: a look in the store's copy.
void StoreReadOfTheSoundSwitch(benchmark::State& state)
{
    Bench::World world;
    ScratchDir dir;
    Kiln::SqliteSettingsStore store(dir.File());
    store.SetInt("Sound", 1);
    Bench::AllocationScope allocations;
    int on = 0;
    for (auto _ : state)
        on += store.GetInt("Sound", 1);
    benchmark::DoNotOptimize(on);
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(StoreReadOfTheSoundSwitch);

// The same read as a query of the file, as the store made it before it kept a copy.
void FileQueryOfTheSoundSwitchBeside(benchmark::State& state)
{
    Bench::World world;
    ScratchDir dir;
    {
        Kiln::SqliteSettingsStore store(dir.File());
        store.SetInt("Sound", 1);
    }
    sqlite3* db = nullptr;
    sqlite3_open(dir.File().c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, value FROM settings WHERE key = ?1", -1, &select, nullptr);
    int on = 0;
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, "Sound", -1, SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW)
            on += sqlite3_column_int(select, 1);
        sqlite3_reset(select);
    }
    benchmark::DoNotOptimize(on);
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(FileQueryOfTheSoundSwitchBeside);

} // namespace
