/*
 * SQLite reaches its files through the VFS registered here, and Open puts a small wrapper in front
 * of the real file's state in the one block SQLite allocates. From then on SQLite calls the
 * wrapper's method table, whose functions find the real file and hand the call on, with Sync
 * adding to the count first. The counter must exist before a connection is opened and outlive it,
 * since open files keep using its table and its count. Callers take the difference between two
 * readings of the count, which is never reset.
 */
#pragma once
// Counts the syncs SQLite asks of the disk (fsync or fdatasync underneath), passing everything to
// the system's own VFS, so a benchmark can report syncs per commit beside its time. Installed as
// the default VFS for its lifetime; one at a time.
#include <sqlite3.h>

#include <stdexcept>

namespace Bench {

class SyncCountingVfs {
public:
    SyncCountingVfs()
    {
        // Throwing here comes before any registration, and the destructor of a half-built object
        // doesn't run, so the first counter stays in place.
        if (installed)
            throw std::logic_error("one SyncCountingVfs at a time");
        // This must come before the registration below, or the lookup of the default could find
        // this object itself.
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "sync-counting";
        // SQLite allocates this many bytes per open file: with a 16-byte File and a real size of
        // 120, it would be 136.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.pNext = nullptr;
        _vfs.xOpen = Open;
        installed = this;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~SyncCountingVfs()
    {
        sqlite3_vfs_unregister(&_vfs);
        // Registering again with 1 makes the real VFS the default once more.
        sqlite3_vfs_register(_real, 1);
        installed = nullptr;
    }
    // SQLite holds the address of _vfs, and pAppData points at this object, so a copy would still
    // refer to the original.
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    long Syncs() const { return _syncs; }

private:
    // The real file's state lives right after ours. Every other method is the real one's, passed
    // the real file.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* self = static_cast<SyncCountingVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose even after a failed open if pMethods is set. Null keeps it away from
        // the wrapper, so a failure must close the real file here.
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = self->_real->xOpen(self->_real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            if (f->real->pMethods)
                f->real->pMethods->xClose(f->real);
            return rc;
        }
        f->base.pMethods = &Methods;
        return SQLITE_OK;
    }
    static int Close(sqlite3_file* f)
    {
        const int rc = Real(f)->pMethods->xClose(Real(f));
        f->pMethods = nullptr;
        return rc;
    }
    static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at)
    {
        return Real(f)->pMethods->xRead(Real(f), out, n, at);
    }
    static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at)
    {
        return Real(f)->pMethods->xWrite(Real(f), in, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
    static int Sync(sqlite3_file* f, int flags)
    {
        // Counted before the call, so a sync that fails counts too, whichever file it is for.
        ++installed->_syncs;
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
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
    {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int at, int n, int flags)
    {
        return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

    // Version 2 includes the shared-memory methods that write-ahead logging needs, and tells
    // SQLite not to use the two null memory-mapping entries.
    static constexpr sqlite3_io_methods Methods { 2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock,
        CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
        nullptr, nullptr };

    // File methods receive no VFS pointer, so Sync finds the counter through this.
    static inline SyncCountingVfs* installed = nullptr;
    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs {};
    long _syncs = 0;
};

} // namespace Bench
