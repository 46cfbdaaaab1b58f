#pragma once
// The process-wide services of one run of the game: the stored-settings file, the haptics and
// audio back ends, the log, the random seed; installed as the current Kiln::Context for as long
// as this object lives. Make it before the engine (the engine finds its context when it is made).
#include "Options.h"

#include "core/Context.h"

#include <cstdint>
#include <memory>

namespace Orv::Wardhopper::App {

class AppServices {
public:
    // Opens the settings store (throws Kiln::SettingsStoreError when it cannot be opened); a
    // replay gets an empty in-memory store instead, for the caller to fill.
    // `rumble`: a windowed run: haptics through SDL game controllers (needs SDL's game-controller
    // subsystem) and sound through SDL's default audio device (not for screenshots); otherwise
    // pulses and sounds go nowhere. A missing audio device costs one log line, nothing more.
    AppServices(const Options& options, bool rumble);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Kiln::Context& Context() { return *_context; }
    std::uint64_t Seed() const { return _seed; }

private:
    Kiln::StderrLogSink _log;
    std::unique_ptr<Kiln::ISettingsStore> _settings;
    std::unique_ptr<Kiln::IHaptics> _haptics;
    // Outlives the context that points at it; made once the context is installed, so it can log.
    std::unique_ptr<Kiln::IAudio> _audio;
    std::uint64_t _seed = 0;
    std::unique_ptr<Kiln::Context> _context;
    std::unique_ptr<Kiln::ScopedContext> _installed;
};

} // namespace Orv::Wardhopper::App
