#include "log/Log.h"

#include "core/Context.h"

#include <cctype>
#include <chrono>
#include <ctime>

namespace Kiln {

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

bool ParseLogLevel(std::string_view text, LogLevel& out)
{
    for (LogLevel level : { LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error }) {
        const std::string_view name = LogLevelName(level);
        if (text.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) == name[i];
        if (same) {
            out = level;
            return true;
        }
    }
    return false;
}

std::size_t WriteLogLine(std::FILE* file, LogLevel level, std::string_view line)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    // Formatted on the stack: a line logged during play allocates nothing.
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    const int written = std::fprintf(file, "%.*s.%03dZ [%s] %.*s\n", static_cast<int>(length), stamp,
        static_cast<int>(millis), LogLevelName(level), static_cast<int>(line.size()), line.data());
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

void StderrLogSink::Write(LogLevel level, std::string_view line)
{
    if (level >= _minimum)
        WriteLogLine(stderr, level, line);
}

void RecordingLogSink::Write(LogLevel level, std::string_view line)
{
    if (level < _minimum)
        return;
    _lines.push_back({ level, std::string(line) });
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
bool DebugEnabled()
{
    // Without a context lines go to a standard-error sink at its default minimum, which is Info.
    return Context::HasCurrent() && Context::Current().Log().Accepts(LogLevel::Debug);
}
void Debug(std::string_view line)
{
    if (DebugEnabled())
        Write(LogLevel::Debug, line);
}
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
