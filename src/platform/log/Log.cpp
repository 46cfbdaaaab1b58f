#include "log/Log.h"

#include "core/Context.h"

#include <cstdio>

namespace Kiln {

namespace {
const char* Tag(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void StderrLogSink::Write(LogLevel level, std::string_view line)
{
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
}

void RecordingLogSink::Write(LogLevel level, std::string_view line)
{
    _lines.push_back({level, std::string(line)});
}

bool RecordingLogSink::Contains(std::string_view text) const
{
    for (const Line& l : _lines)
        if (l.text.find(text) != std::string::npos)
            return true;
    return false;
}

namespace {
// Before the application installs its context (or after a test's is gone) a line still has to
// reach someone, so it goes to standard error rather than aborting the process.
void Write(LogLevel level, std::string_view line)
{
    if (Context::HasCurrent()) {
        Context::Current().Log().Write(level, line);
        return;
    }
    StderrLogSink fallback;
    fallback.Write(level, line);
}
} // namespace

namespace Log {
void Info(std::string_view line)
{
    Write(LogLevel::Info, line);
}
void Warning(std::string_view line)
{
    Write(LogLevel::Warning, line);
}
void Error(std::string_view line)
{
    Write(LogLevel::Error, line);
}
} // namespace Log

} // namespace Kiln
