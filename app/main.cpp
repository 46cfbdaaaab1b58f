// wardhopper: the game in a window, headless for tests and the autopilot, or one offscreen
// screenshot. See Options.h for the command line.
#include "AppServices.h"
#include "AutopilotDriver.h"
#include "DemoScene.h"
#include "HeadlessLoop.h"
#include "Options.h"
#include "WindowLoop.h"

#include "city/GameScenes.h"
#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/SceneManager.h"
#include "storage/SqliteSettingsStore.h"

// SDL.h renames main where the platform starts the app itself (phones).
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

using namespace Orv::Wardhopper;

int Play(const App::Options& options)
{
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
        Kiln::Engine engine;
        engine.Render().SetScreenSize(options.width, options.height);
        if (options.demo)
            App::RegisterDemoScene(engine.Scenes());
        else
            RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(0);
        if (options.autoplay)
            App::StartAutopilot(engine);
        return window ? window->Run(engine) : App::HeadlessLoop(engine).Run(options.frames);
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
    const int status = Play(parsed.options);
    SDL_Quit();
    return status;
}
