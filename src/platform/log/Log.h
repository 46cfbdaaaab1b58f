#pragma once
// Diagnostic log. Lines go to the current context's sink (stderr in the game, a recorder in tests);
// with no context installed they go to standard error, so code may log without one.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

enum class LogLevel { Info, Warning, Error };

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes "[info] ..." lines to standard error.
class StderrLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Keeps every line, for tests to read back.
class RecordingLogSink final : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
};

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
} // namespace Log

} // namespace Kiln
