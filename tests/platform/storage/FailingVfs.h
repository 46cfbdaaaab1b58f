#pragma once
// A disk that fails on demand, under real SQLite: a VFS that passes everything to the system's
// own and, while told to, refuses what a full disk or a read-only folder refuses. Installed as
// the default VFS for its lifetime, so a store opened meanwhile uses it without knowing. Root
// ignores file permissions; this fails the same way for root, so the tests run anywhere.
//
// One at a time, and only on the test's thread. Header only, so any test folder can use it.
#include <sqlite3.h>

#include <stdexcept>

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
    // Syncs asked of any file (fsync or fdatasync on the real disk).
    int Syncs() const { return _syncs; }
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
    int _syncs = 0;
};

// The one installed now; the file methods find the test's switches through it.
inline FailingVfs* installedFailingVfs = nullptr;

// The real file's state lives right after ours, in the size the real VFS asked for.
struct FailingVfs::File {
    sqlite3_file base;
    sqlite3_file* real;

    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }

    static int Close(sqlite3_file* f)
    {
        const int rc = Real(f)->pMethods->xClose(Real(f));
        f->pMethods = nullptr;
        return rc;
    }
    static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
    {
        return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
    {
        if (const int rc = installedFailingVfs->WriteVerdict(); rc != SQLITE_OK)
            return rc;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size)
    {
        if (const int rc = installedFailingVfs->WriteVerdict(); rc != SQLITE_OK)
            return rc == SQLITE_FULL ? SQLITE_IOERR_TRUNCATE : rc;
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags)
    {
        ++installedFailingVfs->_syncs;
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out)
    {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg)
    {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

    // The write-ahead log's shared memory is the real file's: it is no disk write.
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
    {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags)
    {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

    // Version 2: shared memory, so the store keeps its write-ahead log; no memory-mapped reads.
    static constexpr sqlite3_io_methods Methods { 2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock,
        CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
        nullptr, nullptr };
};

inline FailingVfs::FailingVfs()
{
    if (installedFailingVfs)
        throw std::logic_error("one FailingVfs at a time");
    _real = sqlite3_vfs_find(nullptr);
    if (!_real)
        throw std::runtime_error("no default SQLite VFS");
    _vfs.iVersion = 2;
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.mxPathname = _real->mxPathname;
    _vfs.zName = "failing-on-demand";
    _vfs.pAppData = this;
    _vfs.xOpen = Open;
    _vfs.xDelete = Delete;
    _vfs.xAccess = Access;
    _vfs.xFullPathname = FullPathname;
    _vfs.xRandomness = Randomness;
    _vfs.xSleep = Sleep;
    _vfs.xCurrentTime = CurrentTime;
    _vfs.xGetLastError = GetLastError;
    _vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    installedFailingVfs = this;
    sqlite3_vfs_register(&_vfs, 1);
}

inline FailingVfs::~FailingVfs()
{
    sqlite3_vfs_unregister(&_vfs);
    // Unregistering the default leaves the choice of the next to chance: name it again.
    sqlite3_vfs_register(_real, 1);
    installedFailingVfs = nullptr;
}

inline int FailingVfs::WriteVerdict()
{
    if (_writesLeft == 0) {
        _mode = _pending;
        _writesLeft = -1;
    } else if (_writesLeft > 0) {
        --_writesLeft;
    }
    switch (_mode) {
    case Mode::Working:
        ++_writes;
        return SQLITE_OK;
    case Mode::DiskFull:
        return SQLITE_FULL;
    case Mode::ReadOnly:
        return SQLITE_READONLY;
    }
    return SQLITE_OK;
}

inline int FailingVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    File& f = File::Of(file);
    f.base.pMethods = nullptr;
    // A read-only folder refuses the journal a transaction needs beside the file.
    const int journals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
    if (self->_mode == Mode::ReadOnly && (flags & journals) != 0)
        return SQLITE_CANTOPEN;
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    const int rc = self->_real->xOpen(self->_real, name, f.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f.real->pMethods)
            f.real->pMethods->xClose(f.real);
        return rc;
    }
    f.base.pMethods = &File::Methods;
    return SQLITE_OK;
}

inline int FailingVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xDelete(self->_real, name, syncDir);
}
inline int FailingVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xAccess(self->_real, name, flags, out);
}
inline int FailingVfs::FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xFullPathname(self->_real, name, size, out);
}
inline int FailingVfs::Randomness(sqlite3_vfs* vfs, int size, char* out)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xRandomness(self->_real, size, out);
}
inline int FailingVfs::Sleep(sqlite3_vfs* vfs, int micros)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xSleep(self->_real, micros);
}
inline int FailingVfs::CurrentTime(sqlite3_vfs* vfs, double* out)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xCurrentTime(self->_real, out);
}
inline int FailingVfs::GetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xGetLastError(self->_real, size, out);
}
inline int FailingVfs::CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    auto* self = static_cast<FailingVfs*>(vfs->pAppData);
    return self->_real->xCurrentTimeInt64(self->_real, out);
}

} // namespace StorageTest
