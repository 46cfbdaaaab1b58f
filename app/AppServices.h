#pragma once
// The process-wide services of one run of the game: the stored-settings file, the haptics and
// audio back ends, the log, the random seed; installed as the current Kiln::Context for as long
// as this object lives. Make it before the engine (the engine finds its context when it is made).
//
// The log goes to standard error and to LogFileName in the settings file's folder (the per-user
// data directory unless --settings says otherwise), LogFilesKept runs' files of at most
// LogFileBytes each, so a player can attach them to a bug report. A log file that cannot be
// written is said once on standard error, and the game plays on. A replay logs to standard error
// only: it takes no lock on the settings, so a game may be running beside it whose logs it must
// leave alone.
#include "Options.h"
#include "SettingsFileLock.h"

#include "core/Context.h"
#include "log/Log.h"
#include "log/RotatingFileLogSink.h"
#include "storage/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Orv::Wardhopper::App {

class AppServices {
public:
    static constexpr const char* LogFileName = "wardhopper"; // .log, .1.log, ...
    static constexpr std::size_t LogFileBytes = 512 * 1024;
    static constexpr int LogFilesKept = 4;

    // Opens the settings store (throws Kiln::SettingsStoreError when it cannot be opened, or when
    // another running game holds it: SettingsFileLock); a replay gets an empty in-memory store
    // instead, for the caller to fill.
    // `rumble`: a windowed run: haptics through SDL game controllers (needs SDL's game-controller
    // subsystem) and sound through SDL's default audio device (not for screenshots); otherwise
    // pulses and sounds go nowhere. A missing audio device costs one log line, nothing more.
    AppServices(const Options& options, bool rumble);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Kiln::Context& Context() { return *_context; }
    std::uint64_t Seed() const { return _seed; }
    // The newest log file, or empty when it could not be opened or for a replay.
    std::string LogFilePath() const;
    // At the end of a run: tries the writes held in memory once more, and when some still could
    // not be stored, the one line saying so (how many, where, why); empty when all is stored.
    std::string UnstoredAtExit();

private:
    Kiln::StderrLogSink _stderrLog;
    // Both null for a replay, which logs to standard error alone.
    std::unique_ptr<Kiln::RotatingFileLogSink> _fileLog;
    std::unique_ptr<Kiln::TeeLogSink> _log;
    // Stands in until the real store is open, so what opening it logs reaches the log file too.
    Kiln::MemorySettingsStore _bootSettings;
    // Held from before the store opens until after it closes.
    std::unique_ptr<SettingsFileLock> _settingsLock;
    std::unique_ptr<Kiln::ISettingsStore> _settings;
    std::unique_ptr<Kiln::IHaptics> _haptics;
    // Outlives the context that points at it; made once the context is installed, so it can log.
    std::unique_ptr<Kiln::IAudio> _audio;
    std::uint64_t _seed = 0;
    std::string _settingsPath;
    std::unique_ptr<Kiln::Context> _context;
    std::unique_ptr<Kiln::ScopedContext> _installed;
};

} // namespace Orv::Wardhopper::App
