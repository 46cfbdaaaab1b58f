#include "log/RotatingFileLogSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Kiln {

RotatingFileLogSink::RotatingFileLogSink(RotatingFileLogDef def)
    : _def(std::move(def))
{
    _def.keepFiles = std::max(_def.keepFiles, 1);
    std::error_code ec;
    std::filesystem::create_directories(_def.directory, ec);
    if (ec) {
        _error = "cannot make the log folder " + _def.directory + ": " + ec.message();
        return;
    }
    Rotate();
}

RotatingFileLogSink::~RotatingFileLogSink()
{
    if (_file)
        std::fclose(_file);
}

std::string RotatingFileLogSink::FilePath(int age) const
{
    const std::string stem = (std::filesystem::path(_def.directory) / _def.name).string();
    return age == 0 ? stem + ".log" : stem + "." + std::to_string(age) + ".log";
}

void RotatingFileLogSink::Rotate()
{
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
    // Oldest first, so no rename lands on a file that is still to move. Failures here lose an
    // old log at worst; the newest file below is what must open.
    std::error_code ignored;
    std::filesystem::remove(FilePath(_def.keepFiles - 1), ignored);
    for (int age = _def.keepFiles - 2; age >= 0; --age)
        if (std::filesystem::exists(FilePath(age), ignored))
            std::filesystem::rename(FilePath(age), FilePath(age + 1), ignored);
    _file = std::fopen(Path().c_str(), "w");
    _bytes = 0;
    if (!_file)
        _error = "cannot write the log file " + Path() + ": " + std::strerror(errno);
    else
        _error.clear();
}

void RotatingFileLogSink::Write(LogLevel level, std::string_view line)
{
    if (!_file || level < _def.minimum)
        return;
    // Checked before the line, so a file passes maxBytes by at most its last line.
    if (_bytes >= _def.maxBytes) {
        Rotate();
        if (!_file)
            return;
    }
    _bytes += WriteLogLine(_file, level, line);
    std::fflush(_file);
}

} // namespace Kiln
