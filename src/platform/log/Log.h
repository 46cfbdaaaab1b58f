#pragma once
// Diagnostic log. Lines go to the current context's sink (standard error and a log file in the
// game, a recorder in tests); with no context installed they go to standard error, so code may
// log without one.
//
// Every line a person reads (standard error, the log file) carries the time and its level:
//   2026-12-24T09:01:02.123Z [warning] settings file is read-only
// The time is UTC to the millisecond, so lines from a player's report line up with any clock.
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

// In rising severity: a sink set to a level shows that level and the ones after it. Debug lines
// are off unless a sink asks for them (--log-level debug): they may be many, e.g. one per stored
// write.
enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);
// The names above, in any case; false (and `out` untouched) for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

// Writes one line as shown above (with its newline) and returns the bytes written, 0 when the
// write failed. Reads the wall clock: for people, never for a game decision.
std::size_t WriteLogLine(std::FILE* file, LogLevel level, std::string_view line);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
    // Whether a line of `level` would be kept; lets a caller skip building a debug line nobody
    // reads. Sinks keep Info and above unless they say otherwise.
    virtual bool Accepts(LogLevel level) const { return level >= LogLevel::Info; }
};

// Writes timed lines of `minimum` and above to standard error.
class StderrLogSink final : public ILogSink {
public:
    explicit StderrLogSink(LogLevel minimum = LogLevel::Info)
        : _minimum(minimum)
    {
    }
    void SetMinimum(LogLevel minimum) { _minimum = minimum; }
    void Write(LogLevel level, std::string_view line) override;
    bool Accepts(LogLevel level) const override { return level >= _minimum; }

private:
    LogLevel _minimum;
};

// Keeps every line of its minimum and above (Info unless a test asks for Debug), for tests to
// read back.
class RecordingLogSink final : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    bool Accepts(LogLevel level) const override { return level >= _minimum; }
    void SetMinimum(LogLevel minimum) { _minimum = minimum; }
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    LogLevel _minimum = LogLevel::Info;
};

// Hands every line to two sinks, first then second (standard error and the log file).
class TeeLogSink final : public ILogSink {
public:
    TeeLogSink(ILogSink& first, ILogSink& second)
        : _first(&first)
        , _second(&second)
    {
    }
    void Write(LogLevel level, std::string_view line) override
    {
        _first->Write(level, line);
        _second->Write(level, line);
    }
    bool Accepts(LogLevel level) const override { return _first->Accepts(level) || _second->Accepts(level); }

private:
    ILogSink* _first;
    ILogSink* _second;
};

namespace Log {
// Whether the current sink keeps debug lines: build a debug line only when it does.
bool DebugEnabled();
void Debug(std::string_view line);
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
} // namespace Log

} // namespace Kiln
