#include "SettingsFileLock.h"

#include "log/Log.h"
#include "storage/SettingsStoreError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Orv::Wardhopper::App {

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
        throw Kiln::SettingsStoreError("the settings file " + settingsPath
            + " is in use by another wardhopper that is running; close that one, or give this one its own"
              " --settings file");
    Kiln::Log::Warning("cannot lock " + settingsPath + " (" + std::strerror(error)
        + "); another game on the same settings would not be noticed");
}

SettingsFileLock::~SettingsFileLock()
{
    // Closing lets go of the lock.
    if (_fd >= 0)
        ::close(_fd);
}

} // namespace Orv::Wardhopper::App
