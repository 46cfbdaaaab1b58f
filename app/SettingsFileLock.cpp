#include "SettingsFileLock.h"

#include "log/Log.h"
#include "storage/SettingsStoreError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Orv::Wardhopper::App {
namespace {

Kiln::SettingsStoreError InUse(const std::string& settingsPath)
{
    return Kiln::SettingsStoreError("the settings file " + settingsPath
        + " is in use by another wardhopper that is running; close that one, or give this one its own"
          " --settings file");
}

} // namespace

SettingsFileLock::SettingsFileLock(const std::string& settingsPath)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::absolute(settingsPath).parent_path(), ignored);
    // Through links to the file they name; a file that may not be written is still locked.
    _fd = ::open(settingsPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        _fd = ::open(settingsPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (_fd < 0) {
        Kiln::Log::Warning("cannot open " + settingsPath + " to lock it (" + std::strerror(errno)
            + "); another game on the same settings would not be noticed");
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0)
        return;
    const int error = errno;
    ::close(_fd);
    _fd = -1;
    if (error == EWOULDBLOCK)
        throw InUse(settingsPath);
    Kiln::Log::Warning("cannot lock " + settingsPath + " (" + std::strerror(error)
        + "); another game on the same settings would not be noticed");
}

void SettingsFileLock::FollowPath(const std::string& settingsPath)
{
    struct stat held { };
    struct stat named { };
    // Nothing locked, or nothing at the path (a store in memory only): nothing to follow.
    if (_fd < 0 || ::fstat(_fd, &held) != 0 || ::stat(settingsPath.c_str(), &named) != 0)
        return;
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return;
    int fd = ::open(settingsPath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(settingsPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Kiln::Log::Warning("cannot open the new " + settingsPath + " to lock it (" + std::strerror(errno)
            + "); another game on the same settings would not be noticed");
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Open until the store has closed: closing it now would drop the store's POSIX locks.
        _unlockedFd = fd;
        if (error == EWOULDBLOCK)
            throw InUse(settingsPath);
        Kiln::Log::Warning("cannot lock the new " + settingsPath + " (" + std::strerror(error)
            + "); another game on the same settings would not be noticed");
        return;
    }
    // The file moved aside is nobody's store any more.
    ::close(_fd);
    _fd = fd;
}

SettingsFileLock::~SettingsFileLock()
{
    // Closing lets go of the lock.
    if (_fd >= 0)
        ::close(_fd);
    if (_unlockedFd >= 0)
        ::close(_unlockedFd);
}

} // namespace Orv::Wardhopper::App
