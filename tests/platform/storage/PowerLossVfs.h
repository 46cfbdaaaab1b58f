#pragma once
// A power cut under real SQLite: a VFS over the system's own that counts every change it asks of
// the disk (write, truncate, sync, delete) and, at a chosen one, loses power: that change and every
// one after it fail, as they would for a machine that is off. Reboot() then leaves on the real
// files what a disk may hold after such a cut: everything synced, and of each write since its
// file's last sync, at random, all of it, none of it or some of its 512-byte sectors (a write is
// not atomic, and the disk may have put away later ones and not earlier ones). Creating and
// deleting files count as durable at once (the file system journals its own metadata); the
// write-ahead log's shared memory is memory and is gone after the reboot.
//
// Installed as the default VFS for its lifetime, so a store opened meanwhile uses it without
// knowing. One at a time, only on the test's thread. Header only.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace StorageTest {

class PowerLossVfs {
public:
    static constexpr std::size_t Sector = 512;

    explicit PowerLossVfs(std::uint32_t seed);
    ~PowerLossVfs();
    PowerLossVfs(const PowerLossVfs&) = delete;
    PowerLossVfs& operator=(const PowerLossVfs&) = delete;

    // The power goes before the change numbered `change` (counted from 0, see Changes()); -1: never.
    void CutPowerAt(long change) { _cutAt = change; }
    bool PowerIsOut() const { return _out; }
    // Changes asked of the disk so far, the one refused at the cut included.
    long Changes() const { return _changes; }
    // Call once the power is out and every connection is closed: writes onto the real files what
    // survived the cut.
    void Reboot();

private:
    struct Change {
        bool truncate = false;
        sqlite3_int64 offset = 0; // the new size, for a truncate
        std::string data;
    };
    // One named file as the disk holds it: what is safe, and what is not yet.
    struct Disk {
        std::string durable;
        std::vector<Change> pending;
        bool deleted = false;
    };
    struct File;

    // Counts a change; false when it is refused because the power is out (or goes now).
    bool MayChange()
    {
        if (!_out && _changes == _cutAt)
            _out = true;
        ++_changes;
        return !_out;
    }
    static void ApplyTo(std::string& image, const Change& change);
    Disk& DiskAt(const std::string& path, bool fresh);

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out);
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out);
    static int Randomness(sqlite3_vfs* vfs, int size, char* out);
    static int Sleep(sqlite3_vfs* vfs, int micros);
    static int CurrentTime(sqlite3_vfs* vfs, double* out);
    static int GetLastError(sqlite3_vfs* vfs, int size, char* out);
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out);

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs {};
    std::mt19937 _random;
    long _cutAt = -1;
    long _changes = 0;
    bool _out = false;
    std::map<std::string, Disk> _disks;
};

inline PowerLossVfs* installedPowerLossVfs = nullptr;

// The real file's state lives right after ours, in the size the real VFS asked for.
struct PowerLossVfs::File {
    sqlite3_file base;
    sqlite3_file* real;
    Disk* disk; // null for SQLite's nameless temporary files, which no reboot keeps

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
        if (!installedPowerLossVfs->MayChange())
            return SQLITE_IOERR_WRITE;
        if (Disk* disk = Of(f).disk)
            disk->pending.push_back({ false, offset, std::string(static_cast<const char*>(data), amount) });
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size)
    {
        if (!installedPowerLossVfs->MayChange())
            return SQLITE_IOERR_TRUNCATE;
        if (Disk* disk = Of(f).disk)
            disk->pending.push_back({ true, size, {} });
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    // What was written is safe from here on. The real disk need not sync: only the model counts.
    static int Sync(sqlite3_file* f, int)
    {
        if (!installedPowerLossVfs->MayChange())
            return SQLITE_IOERR_FSYNC;
        if (Disk* disk = Of(f).disk) {
            for (const Change& change : disk->pending)
                ApplyTo(disk->durable, change);
            disk->pending.clear();
        }
        return SQLITE_OK;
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
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags)
    {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

    // Version 2: shared memory for the write-ahead log; no memory-mapped I/O, so every write passes
    // through Write.
    static constexpr sqlite3_io_methods Methods { 2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock,
        CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
        nullptr, nullptr };
};

inline PowerLossVfs::PowerLossVfs(std::uint32_t seed)
    : _random(seed)
{
    if (installedPowerLossVfs)
        throw std::logic_error("one PowerLossVfs at a time");
    _real = sqlite3_vfs_find(nullptr);
    if (!_real)
        throw std::runtime_error("no default SQLite VFS");
    _vfs.iVersion = 2;
    _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
    _vfs.mxPathname = _real->mxPathname;
    _vfs.zName = "power-loss";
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
    installedPowerLossVfs = this;
    sqlite3_vfs_register(&_vfs, 1);
}

inline PowerLossVfs::~PowerLossVfs()
{
    sqlite3_vfs_unregister(&_vfs);
    // Unregistering the default leaves the choice of the next to chance: name it again.
    sqlite3_vfs_register(_real, 1);
    installedPowerLossVfs = nullptr;
}

inline void PowerLossVfs::ApplyTo(std::string& image, const Change& change)
{
    const auto offset = static_cast<std::size_t>(change.offset);
    if (change.truncate) {
        image.resize(offset);
        return;
    }
    if (image.size() < offset + change.data.size())
        image.resize(offset + change.data.size(), '\0');
    image.replace(offset, change.data.size(), change.data);
}

inline PowerLossVfs::Disk& PowerLossVfs::DiskAt(const std::string& path, bool fresh)
{
    auto [it, added] = _disks.try_emplace(path);
    Disk& disk = it->second;
    if (added || disk.deleted) {
        disk = Disk {};
        // A file that was there before the test looked is on the disk as it stands.
        std::ifstream in(path, std::ios::binary);
        if (in && !fresh)
            disk.durable.assign(std::istreambuf_iterator<char>(in), {});
    }
    return disk;
}

inline void PowerLossVfs::Reboot()
{
    if (!_out)
        throw std::logic_error("Reboot before the power went");
    std::bernoulli_distribution coin(0.5);
    std::bernoulli_distribution torn(0.25);
    for (auto& [path, disk] : _disks) {
        if (disk.deleted)
            continue;
        std::string image = disk.durable;
        for (Change& change : disk.pending) {
            if (!coin(_random))
                continue;
            if (!change.truncate && change.data.size() > Sector && torn(_random)) {
                // Some sectors of the write reached the platter, others did not.
                for (std::size_t at = 0; at < change.data.size(); at += Sector) {
                    if (coin(_random))
                        continue;
                    const std::size_t end = std::min(at + Sector, change.data.size());
                    const auto offset = static_cast<std::size_t>(change.offset) + at;
                    if (image.size() < offset + (end - at))
                        image.resize(offset + (end - at), '\0');
                    image.replace(offset, end - at, change.data, at, end - at);
                }
                continue;
            }
            ApplyTo(image, change);
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        std::error_code ignored;
        std::filesystem::remove(path + "-shm", ignored);
    }
    _disks.clear();
}

inline int PowerLossVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    File& f = File::Of(file);
    f.base.pMethods = nullptr;
    if (self->_out)
        return SQLITE_IOERR;
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    f.disk = nullptr;
    std::error_code ec;
    const bool existed = name && std::filesystem::exists(name, ec);
    const int rc = self->_real->xOpen(self->_real, name, f.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f.real->pMethods)
            f.real->pMethods->xClose(f.real);
        return rc;
    }
    // SQLite's temporary files go when they are closed: no reboot finds them.
    if (name && !(flags & SQLITE_OPEN_DELETEONCLOSE))
        f.disk = &self->DiskAt(name, !existed);
    f.base.pMethods = &File::Methods;
    return SQLITE_OK;
}

inline int PowerLossVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    if (!self->MayChange())
        return SQLITE_IOERR_DELETE;
    if (const auto it = self->_disks.find(name); it != self->_disks.end())
        it->second.deleted = true;
    return self->_real->xDelete(self->_real, name, syncDir);
}
inline int PowerLossVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xAccess(self->_real, name, flags, out);
}
inline int PowerLossVfs::FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xFullPathname(self->_real, name, size, out);
}
inline int PowerLossVfs::Randomness(sqlite3_vfs* vfs, int size, char* out)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xRandomness(self->_real, size, out);
}
inline int PowerLossVfs::Sleep(sqlite3_vfs* vfs, int micros)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xSleep(self->_real, micros);
}
inline int PowerLossVfs::CurrentTime(sqlite3_vfs* vfs, double* out)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xCurrentTime(self->_real, out);
}
inline int PowerLossVfs::GetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xGetLastError(self->_real, size, out);
}
inline int PowerLossVfs::CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    auto* self = static_cast<PowerLossVfs*>(vfs->pAppData);
    return self->_real->xCurrentTimeInt64(self->_real, out);
}

} // namespace StorageTest
