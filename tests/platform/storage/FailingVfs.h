#pragma once
// A disk that fails on demand, under real SQLite: a VFS that passes everything to the system's
// own and, while told to, refuses what a full disk or a read-only folder refuses. Installed as
// the default VFS for its lifetime, so a store opened meanwhile uses it without knowing. Root
// ignores file permissions; this fails the same way for root, so the tests run anywhere.
//
// One at a time, and only on the test's thread.
#include <sqlite3.h>

namespace StorageTest {

class FailingVfs {
public:
    enum class Mode {
        Working,
        // Every write to any file fails with SQLITE_FULL (reads still work, as on a full disk).
        DiskFull,
        // Journals cannot be made and every write fails: the folder and file were made read-only
        // while the store had the file open.
        ReadOnly,
    };

    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    void SetMode(Mode mode) { _mode = mode; }
    // The next `writes` writes still succeed, then the mode set here starts (a write that fails
    // halfway through a transaction); -1: the mode applies at once.
    void FailAfter(int writes, Mode mode)
    {
        _writesLeft = writes;
        _pending = mode;
    }
    // Writes that reached the real file while working.
    int Writes() const { return _writes; }
    // The system's own VFS, for a connection of the test's that must not fail.
    const char* RealName() const { return _real->zName; }

private:
    struct File;
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out);
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out);
    static int Randomness(sqlite3_vfs* vfs, int size, char* out);
    static int Sleep(sqlite3_vfs* vfs, int micros);
    static int CurrentTime(sqlite3_vfs* vfs, double* out);
    static int GetLastError(sqlite3_vfs* vfs, int size, char* out);
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out);
    // Whether this write fails, and with what; counts down FailAfter.
    int WriteVerdict();

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs {};
    Mode _mode = Mode::Working;
    Mode _pending = Mode::Working;
    int _writesLeft = -1;
    int _writes = 0;
};

} // namespace StorageTest
