// wardhopper: the game in a window, headless for tests and the autopilot, or one offscreen
// screenshot; optionally recorded, replayed, checked and reported on. See Options.h for the
// command line.
#include "AppServices.h"
#include "HeadlessLoop.h"
#include "Options.h"
#include "StopSignals.h"
#include "WindowLoop.h"
#include "autopilot/AutopilotDriver.h"
#include "checks/Invariants.h"
#include "checks/Report.h"
#include "checks/RunFigures.h"
#include "demo/DemoScene.h"
#include "session/Recorder.h"
#include "session/Replayer.h"
#include "session/Trace.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayoutLoader.h"
#include "city/layout/CityLayoutSource.h"
#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/SceneManager.h"
#include "storage/SqliteSettingsStore.h"
#include "ui/UiSystem.h"

// SDL.h renames main where the platform starts the app itself (phones).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Orv::Wardhopper;

// Reports a file that could not be written at the end of a run: a run that went well then fails
// with 1; a run that already failed keeps its status.
int Finish(int status, bool ok, const std::string& error)
{
    if (ok)
        return status;
    std::fprintf(stderr, "wardhopper: %s\n", error.c_str());
    return status == 0 ? 1 : status;
}

int Play(App::Options options)
{
    // A replay's seed and screen are the recording's; a bad file is refused before anything opens.
    App::ReplayParseResult replay;
    if (options.IsReplay()) {
        replay = App::LoadReplay(options.replayPath);
        if (!replay.Ok()) {
            std::fprintf(stderr, "wardhopper: %s\n", replay.error.c_str());
            return 2;
        }
        if (!replay.warning.empty())
            std::fprintf(stderr, "wardhopper: warning: %s\n", replay.warning.c_str());
        options.seed = replay.session.seed;
        options.width = replay.session.width;
        options.height = replay.session.height;
    }

    // The window first, so a missing display is the first and only thing reported.
    std::unique_ptr<App::WindowLoop> window;
    if (!options.headless) {
        window = std::make_unique<App::WindowLoop>(options);
        std::string error;
        if (!window->Open(error)) {
            std::fprintf(stderr, "wardhopper: %s\n", error.c_str());
            return window->FailureStatus();
        }
    }
    try {
        App::AppServices services(options, window != nullptr);
        // A replay's store is in memory; it starts from the values the recording began with.
        if (options.IsReplay())
            App::Replayer::RestoreSettings(replay.session, services.Context().Settings());
        Kiln::Engine engine;
        engine.Render().SetScreenSize(options.width, options.height);
        if (options.safeArea)
            engine.Ui().SetScreenInsets(*options.safeArea);
        if (options.demo)
            App::RegisterDemoScene(engine.Scenes());
        else
            RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(0);
        if (options.autoplay)
            App::StartAutopilot(engine);

        // In this order around each frame: the replay sets it up, the recorder writes it down,
        // the trace, the checks and the report look at what it did.
        std::vector<App::FrameHook*> hooks;
        std::optional<App::Replayer> replayer;
        if (options.IsReplay())
            hooks.push_back(&replayer.emplace(replay.session));
        std::unique_ptr<App::Recorder> recorder;
        if (!options.recordPath.empty()) {
            std::string error;
            recorder = App::Recorder::Open(
                options.recordPath, engine, services.Seed(), services.Context().Settings(), error);
            if (!recorder) {
                std::fprintf(stderr, "wardhopper: %s\n", error.c_str());
                return 1;
            }
            hooks.push_back(recorder.get());
        }
        std::unique_ptr<App::Trace> trace;
        if (!options.tracePath.empty()) {
            std::string error;
            trace = App::Trace::Open(options.tracePath, error);
            if (!trace) {
                std::fprintf(stderr, "wardhopper: %s\n", error.c_str());
                return 1;
            }
            hooks.push_back(trace.get());
        }
        std::optional<App::Invariants> invariants;
        if (options.check)
            hooks.push_back(&invariants.emplace());
        std::optional<App::Report> report;
        if (!options.reportPath.empty()) {
            hooks.push_back(&report.emplace(engine, services.Seed()));
            report->SetInvariants(invariants ? &*invariants : nullptr);
        }

        // Last: it only logs (at debug level) what the frame cost the process.
        App::RunFiguresHook figures(window == nullptr);
        hooks.push_back(&figures);

        int status = 0;
        if (window) {
            window->SetHooks(hooks);
            window->SetLiveInput(!options.IsReplay());
            status = window->Run(engine);
        } else {
            int frames = options.frames;
            if (options.IsReplay()) {
                const auto recorded = static_cast<int>(replay.session.frames.size());
                frames = frames > 0 ? std::min(frames, recorded) : recorded;
            }
            status = App::HeadlessLoop(engine).Run(frames, hooks);
        }

        std::string error;
        // Progress that never reached the disk is said at the end, not lost in silence.
        if (const std::string unstored = services.UnstoredAtExit(); !unstored.empty())
            status = Finish(status, false, unstored);
        if (recorder)
            status = Finish(status, recorder->Close(error), error);
        if (trace)
            status = Finish(status, trace->Close(error), error);
        if (report)
            status = Finish(status, report->Write(options.reportPath, error), error);
        return status;
    } catch (const Kiln::SettingsStoreError& e) {
        std::fprintf(stderr, "wardhopper: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // A scene that cannot be built (bad layout data, a missing scene) ends the run with the
        // reason rather than an abort.
        std::fprintf(stderr, "wardhopper: %s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const App::ParseResult parsed = App::ParseOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "wardhopper: %s\nTry 'wardhopper --help' for the options.\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(App::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", App::VersionText().c_str());
        return 0;
    }
    // Before SDL starts, which would otherwise make SIGINT and SIGTERM a quit event of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    App::StopSignals::Install();
    const int status = Play(parsed.options);
    SDL_Quit();
    // Everything is stored and written by now; the process ends by the signal that stopped it.
    std::fflush(nullptr);
    App::StopSignals::ReRaise();
    return status;
}
