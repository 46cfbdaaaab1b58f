#pragma once
// The process-wide services of one run of the game: the stored-settings file, the haptics back
// end, the log, the random seed; installed as the current Kiln::Context for as long as this
// object lives. Make it before the engine (the engine finds its context when it is made).
#include "Options.h"

#include "core/Context.h"

#include <cstdint>
#include <memory>

namespace Orv::Wardhopper::App {

class AppServices {
public:
    // Opens the settings store (throws Kiln::SettingsStoreError when it cannot be opened); a
    // replay gets an empty in-memory store instead, for the caller to fill.
    // `rumble`: haptics through SDL game controllers (needs SDL's game-controller subsystem);
    // otherwise pulses go nowhere.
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
    std::uint64_t _seed = 0;
    std::unique_ptr<Kiln::Context> _context;
    std::unique_ptr<Kiln::ScopedContext> _installed;
};

} // namespace Orv::Wardhopper::App
