#include "AppServices.h"

#include "GameIdentity.h"

#include "audio/SdlAudio.h"
#include "city/layout/CityLayoutSource.h"
#include "haptics/SdlHaptics.h"
#include "log/Log.h"
#include "storage/SettingsPath.h"
#include "storage/SqliteSettingsStore.h"

#ifdef __EMSCRIPTEN__
#include "web/WebPlatform.h"
#endif

#include <filesystem>
#include <random>
#include <string>

namespace Orv::Wardhopper::App {

AppServices::AppServices(const Options& options, bool rumble)
    : _stderrLog(options.logLevel)
{
    const std::string path = options.settingsPath.empty()
        ? Kiln::DefaultSettingsPath(GameIdentity::Organisation, GameIdentity::Application)
        : options.settingsPath;
    _settingsPath = path;
#ifndef __EMSCRIPTEN__
    // The lock comes first: a game refused because the file is in use touches nothing of the
    // running one's, its logs included. (A page's store is locked by the page, shell.html.)
    if (!options.IsReplay())
        _settingsLock = std::make_unique<SettingsFileLock>(path);
#endif
    // A replay takes no lock, so a game may be running on the same folder: it logs to standard
    // error only, and never rotates that game's log files.
    if (!options.IsReplay()) {
        Kiln::RotatingFileLogDef logDef;
        logDef.directory = std::filesystem::absolute(std::filesystem::path(path)).parent_path().string();
        logDef.name = LogFileName;
        logDef.maxBytes = LogFileBytes;
        logDef.keepFiles = LogFilesKept;
        logDef.minimum = options.logLevel;
        _fileLog = std::make_unique<Kiln::RotatingFileLogSink>(logDef);
        _log = std::make_unique<Kiln::TeeLogSink>(_stderrLog, *_fileLog);
        if (!_fileLog->IsOpen())
            _stderrLog.Write(Kiln::LogLevel::Warning, _fileLog->Error() + "; logging to standard error only");
    }
    Kiln::ILogSink& log = _log ? static_cast<Kiln::ILogSink&>(*_log) : _stderrLog;

#ifdef __EMSCRIPTEN__
    if (rumble)
        _haptics = std::make_unique<Web::VibrationHaptics>();
#else
    if (rumble)
        _haptics = std::make_unique<Kiln::SdlHaptics>();
#endif
    else
        _haptics = std::make_unique<Kiln::NullHaptics>();
    // Without --seed every run differs, but the seed is logged so a run can be repeated.
    _seed = options.seed ? *options.seed : (std::uint64_t { std::random_device {}() } << 32 | std::random_device {}());
    _context = std::make_unique<Kiln::Context>(_bootSettings, *_haptics, log, _seed);
    _installed = std::make_unique<Kiln::ScopedContext>(*_context);
    // A replay plays from the stored values it recorded, in memory (the caller fills them in):
    // the player's own progress is neither read nor changed by it.
    if (options.IsReplay()) {
        _settings = std::make_unique<Kiln::MemorySettingsStore>();
    } else {
#ifdef __EMSCRIPTEN__
        Web::InstallStoreSync();
        _settingsLock = std::make_unique<SettingsFileLock>(path);
#endif
        auto store = std::make_unique<Kiln::SqliteSettingsStore>(path);
#ifdef __EMSCRIPTEN__
        // The file was not a store of ours: it now lies beside the fresh one, and the page says so.
        if (!store->MovedAsidePath().empty())
            Web::TellPageStoreMovedAside(store->MovedAsidePath());
#endif
        _settings = std::move(store);
        // A damaged file was moved aside and a new one started: the lock goes with the name.
        if (_settingsLock)
            _settingsLock->FollowPath(path);
    }
    _context->SetSettings(*_settings);
    // A screenshot renders its frames as fast as it can: no sound for it.
    if (rumble && !options.IsScreenshot()) {
        _audio = std::make_unique<Kiln::SdlAudio>();
        _context->SetAudio(*_audio);
    }
    // The game scene builder reads the layout file from the context.
    _context->Get<CityLayoutSource>().path = ResolveCityPath(options);
    Kiln::Log::Info(VersionText());
    Kiln::Log::Info("city layout: " + _context->Get<CityLayoutSource>().path);
    Kiln::Log::Info("settings: " + (options.IsReplay() ? std::string("in memory, from the replay") : path) + "; seed "
        + std::to_string(_seed));
}

std::string AppServices::UnstoredAtExit()
{
    _settings->Save();
    const std::size_t unsaved = _settings->UnsavedCount();
    if (unsaved == 0)
        return {};
    return std::to_string(unsaved) + (unsaved == 1 ? " change of this game" : " changes of this game")
        + " could not be stored in " + _settingsPath + " (" + std::string(_settings->WriteFailure())
        + "); the progress they hold is lost";
}

std::string AppServices::LogFilePath() const
{
    return _fileLog && _fileLog->IsOpen() ? _fileLog->Path() : std::string();
}

AppServices::~AppServices() = default;

} // namespace Orv::Wardhopper::App
