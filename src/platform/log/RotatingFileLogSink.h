#pragma once
// RotatingFileLogSink: timed lines (as on standard error) in a few files of bounded size, so a
// player can attach the last runs' logs to a bug report and the folder never grows without end.
//
// Files in `directory`: <name>.log (the newest), <name>.1.log, ... <name>.<keep-1>.log. Each run
// starts a fresh <name>.log (the previous run's becomes .1); a file that has reached maxBytes
// moves down the same way before the next line. The oldest beyond `keepFiles` is deleted.
// Every line is flushed, so a crash keeps what came before it.
//
// A folder or file that cannot be written leaves the sink closed (it drops lines) with the
// reason in Error(); the game plays on with its standard-error log.
#include "log/Log.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace Kiln {

struct RotatingFileLogDef {
    std::string directory; // made if missing
    std::string name = "log"; // the files' stem
    std::size_t maxBytes = 512 * 1024; // bytes in one file before the next line starts another
    int keepFiles = 4; // the newest included; at least 1
    LogLevel minimum = LogLevel::Info;
};

class RotatingFileLogSink final : public ILogSink {
public:
    explicit RotatingFileLogSink(RotatingFileLogDef def);
    ~RotatingFileLogSink() override;
    RotatingFileLogSink(const RotatingFileLogSink&) = delete;
    RotatingFileLogSink& operator=(const RotatingFileLogSink&) = delete;

    bool IsOpen() const { return _file != nullptr; }
    // Why the sink is closed; empty while it is open.
    const std::string& Error() const { return _error; }
    // The newest file, <directory>/<name>.log.
    std::string Path() const { return FilePath(0); }
    // The file `age` runs or rotations back (0: the newest).
    std::string FilePath(int age) const;

    void SetMinimum(LogLevel minimum) { _def.minimum = minimum; }
    void Write(LogLevel level, std::string_view line) override;
    bool Accepts(LogLevel level) const override { return _file && level >= _def.minimum; }

private:
    // Moves every file one age down (dropping the oldest) and opens a fresh newest one.
    void Rotate();

    RotatingFileLogDef _def;
    std::FILE* _file = nullptr;
    std::size_t _bytes = 0; // in the newest file
    std::string _error;
};

} // namespace Kiln
