#include "web/WebPlatform.h"

#include "WindowLoop.h"

#include "core/Engine.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Orv::Wardhopper::App::Web {
namespace {

// The page (shell.html) defines Module.whSyncStore; under Node there is none and nothing is copied.
EM_JS(void, RequestStoreSync, (), {
    if (Module["whSyncStore"])
        Module["whSyncStore"]();
});

// Returns 0: the commit goes ahead. The copy itself runs after the frame (see the header).
int AfterCommit(void*)
{
    RequestStoreSync();
    return 0;
}

int HookConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_commit_hook(db, AfterCommit, nullptr);
    return SQLITE_OK;
}

struct Running {
    WindowLoop* loop = nullptr;
    Kiln::Engine* engine = nullptr;
};

Running& RunningState()
{
    static Running running;
    return running;
}

// The page (shell.html) defines Module.whStopped: the game has stopped for good, saying why.
EM_JS(void, TellPageStopped, (const char* why), {
    if (Module["whStopped"])
        Module["whStopped"](UTF8ToString(why));
});

// The page (shell.html) defines Module.whStoreMovedAside; under Node there is none.
EM_JS(void, TellPageMovedAside, (const char* aside), {
    if (Module["whStoreMovedAside"])
        Module["whStoreMovedAside"](UTF8ToString(aside));
});

void BrowserFrame(void* state)
{
    auto* running = static_cast<Running*>(state);
    try {
        if (!running->loop->Step(*running->engine)) {
            emscripten_cancel_main_loop();
            ScheduleStoreSync();
        }
    } catch (const std::exception& e) {
        // What main's handler does on the desktop (a scene that cannot be built: a missing or
        // broken city file), here where the browser's frame would otherwise get the exception:
        // stop, say why, and keep what was stored.
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "wardhopper: %s\n", e.what());
        TellPageStopped(e.what());
    }
}

EM_JS(void, Vibrate, (int first, int pause, int second), {
    if (typeof navigator !== "undefined" && navigator.vibrate)
        navigator.vibrate(second > 0 ? [ first, pause, second ] : first);
});

} // namespace

void VibrationHaptics::Play(Kiln::HapticPreset preset)
{
    // Milliseconds, as short as a phone's own taps: a tick, a lighter tick, and a double buzz.
    switch (preset) {
    case Kiln::HapticPreset::LightImpact:
        Vibrate(15, 0, 0);
        break;
    case Kiln::HapticPreset::Selection:
        Vibrate(8, 0, 0);
        break;
    case Kiln::HapticPreset::Failure:
        Vibrate(40, 60, 40);
        break;
    }
}

void InstallStoreSync()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookConnection));
}

void ScheduleStoreSync()
{
    RequestStoreSync();
}

void TellPageStoreMovedAside(const std::string& aside)
{
    TellPageMovedAside(aside.c_str());
    ScheduleStoreSync();
}

bool ViewportSize(int& width, int& height)
{
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS
        || cssWidth < 1.0 || cssHeight < 1.0)
        return false;
    width = static_cast<int>(cssWidth);
    height = static_cast<int>(cssHeight);
    return true;
}

Kiln::Engine* RunningEngine()
{
    return RunningState().engine;
}

void RunInBrowser(WindowLoop& loop, Kiln::Engine& engine)
{
    // The caller's frame stays where it is (its stack is not unwound), so the engine, the scene and
    // the hooks it owns live on for as long as the page does.
    Running& running = RunningState();
    running = { &loop, &engine };
    emscripten_set_main_loop_arg(BrowserFrame, &running, 0, 1);
    std::abort(); // not reached: the call above does not return
}

} // namespace Orv::Wardhopper::App::Web
