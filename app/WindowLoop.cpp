#include "WindowLoop.h"

#include "GameIdentity.h"
#include "LeakCheckPins.h"
#include "StopSignals.h"
#include "checks/RunFigures.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "log/Log.h"
#include "render/PngWriter.h"
#include "render/RenderWorld.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/GlWindow.h"
#include "time/Time.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "web/WebPlatform.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// Every event goes to the touch input, which picks out fingers and the mouse. The screen is the
// drawable's pixels; the mouse counts in the window's points, which on a high-density display
// are fewer, so the input is told both.
void ForwardToInput(Kiln::Engine& engine, const Kiln::GlWindow& window, const SDL_Event& event)
{
    const Kiln::RenderWorld& screen = engine.Render();
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window.Handle(), &pointsWide, &pointsHigh);
    engine.Input().HandleSdlEvent(event, screen.ScreenWidth(), screen.ScreenHeight(), pointsWide, pointsHigh);
}

// A finger held down while the app leaves must not stay down when it comes back.
void CancelTouches(Kiln::Engine& engine, bool liveInput)
{
    // A replay plays the cancels it recorded, and only those.
    if (liveInput)
        engine.Input().CancelAll();
}

} // namespace

WindowLoop::WindowLoop(const Options& options)
    : _options(options)
{
}

WindowLoop::~WindowLoop()
{
    _renderer.reset();
    _window.reset();
    if (_controllersStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string WindowLoop::SizeBeyondLimit(int width, int height, int limit)
{
    if (limit <= 0 || (width <= limit && height <= limit))
        return {};
    return "--size " + std::to_string(width) + "x" + std::to_string(height)
        + " is more than this GPU can draw: at most " + std::to_string(limit) + " pixels a side";
}

float WindowLoop::CapFrameTime(double seconds)
{
    if (!(seconds > 0.0))
        return 0.0f;
    return static_cast<float>(std::min(seconds, static_cast<double>(MaxFrameTime)));
}

double WindowLoop::Now() const
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool WindowLoop::Open(std::string& error)
{
    const bool screenshot = _options.IsScreenshot();
    _failureStatus = 1;
    const bool userDriver = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    // Screenshots need no screen; the offscreen driver renders without X or Wayland.
    if (screenshot && !SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available (") + SDL_GetError() + "); use --headless to run without a window";
        return false;
    }
    _videoStarted = true;
    // Without a display SDL quietly falls back to its offscreen driver, and the game would run
    // unseen until killed. Only a user who asks for that driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!screenshot && !userDriver && driver && std::string_view(driver) == "offscreen") {
        error = "no display available; use --headless to run without a window";
        return false;
    }
    // Rumble is a nicety: a desktop without controllers plays on without it.
    if (!screenshot && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        _controllersStarted = true;

#ifdef __EMSCRIPTEN__
    // The canvas fills the page; the window is the page's size.
    Web::ViewportSize(_options.width, _options.height);
#endif
    Kiln::GlWindowDef def;
    def.title = GameIdentity::Title;
    def.width = _options.width;
    def.height = _options.height;
    def.visible = !screenshot;
    def.resizable = !screenshot;
    def.vsync = !screenshot;
    def.esOnly = _options.gles;
    std::string reason;
    _window = Kiln::GlWindow::Create(def, reason);
    if (!_window) {
        error = std::string(_options.gles ? "cannot open a window with OpenGL ES 3.0 ("
                                          : "cannot open a window with OpenGL 3.3 or OpenGL ES 3.0 (")
            + reason + "); use --headless to run without a window";
        return false;
    }
    // Refused here rather than after minutes of drawing and gigabytes of memory.
    int limit = Kiln::GlRenderer::MaxFrameSide();
    if (_sizeLimit > 0)
        limit = limit > 0 ? std::min(limit, _sizeLimit) : _sizeLimit;
    if (const std::string tooLarge = SizeBeyondLimit(_options.width, _options.height, limit); !tooLarge.empty()) {
        error = tooLarge;
        _failureStatus = 2;
        return false;
    }
    _renderer = std::make_unique<Kiln::GlRenderer>();
    if (!_renderer->Initialize(reason)) {
        error = "cannot draw with this OpenGL driver: " + reason;
        _renderer.reset();
        return false;
    }
    // The driver and its compiler are loaded by now.
    PinLoadedLibrariesForLeakCheck();
    return true;
}

void WindowLoop::UpdateScreenSize(Kiln::Engine& engine)
{
    if (!_window)
        return;
    int width = 0, height = 0;
    _window->DrawableSize(width, height);
    if (width > 0 && height > 0)
        engine.Render().SetScreenSize(width, height);
}

void WindowLoop::HandleEvent(Kiln::Engine& engine, const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        _closing = true;
        break;
    // Phones announce leaving twice (will, then did); either one pauses, once.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        EnterBackground(engine);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        _inBackground = false;
        _resumed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            CancelTouches(engine, _liveInput);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_minimised)
                _resumed = true;
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize(engine);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _closing = true;
            break;
#ifdef __EMSCRIPTEN__
        // A hidden tab is the browser's background: paused and stored, as a phone's app is.
        case SDL_WINDOWEVENT_HIDDEN:
            EnterBackground(engine);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            if (_inBackground)
                _resumed = true;
            _inBackground = false;
            break;
#endif
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (_liveInput) {
        // Back from being unmapped, minimised or unfocused: a button let go meanwhile was never
        // reported, and SDL would swallow the next press for it.
        if (event.type == SDL_WINDOWEVENT
            && (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED
                || event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_RESTORED))
            engine.Input().SetMouseButtonDown((SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0);
        ForwardToInput(engine, *_window, event);
    }
}

void WindowLoop::EnterBackground(Kiln::Engine& engine)
{
    if (_inBackground)
        return;
    _inBackground = true;
    CancelTouches(engine, _liveInput);
    // Events are handled between frames, so every write of the last frame has returned, each one
    // a whole transaction; no frame runs until the app is back, so no routine or sequence moves
    // on while the system may end the process. Save() is the store's last chance to put away
    // anything it holds.
    if (Kiln::Context::HasCurrent())
        Kiln::Context::Current().Settings().Save();
#ifdef __EMSCRIPTEN__
    Web::ScheduleStoreSync();
#endif
    Kiln::Log::Info("in the background: paused until the app comes back");
}

bool WindowLoop::Step(Kiln::Engine& engine)
{
    // A stop signal closes the window between two frames, as its close button does.
    if (const int signal = StopSignals::Caught(); signal != 0 && !_closing) {
        Kiln::Log::Info(std::string("stopping: ") + StopSignals::Name(signal));
        _closing = true;
    }
    SDL_Event event;
    while (!_closing && SDL_PollEvent(&event))
        HandleEvent(engine, event);
    if (_closing)
        return false;
    if (IsPaused()) {
#ifndef __EMSCRIPTEN__
        // Nothing moves while away; sleep until something happens. (The browser's frames stop by
        // themselves in a hidden tab, and a page never sleeps.)
        if (SDL_WaitEventTimeout(&event, 250))
            HandleEvent(engine, event);
#endif
        return !_closing;
    }

    const double frameStart = Now();
    if (_resumed) {
        _lastFrame = frameStart;
        _resumed = false;
    }
    if (const int status = RunHookedFrame(engine, CapFrameTime(frameStart - _lastFrame), _hooks); status >= 0) {
        _status = status;
        _closing = true;
    }
    _lastFrame = frameStart;
    _window->Swap();
    LogFirstFrame();

#ifndef __EMSCRIPTEN__ // in the browser its animation frames hold the pace
    // Vsync usually holds the pace; where it is off or the display is faster, sleep the rest.
    const int target = engine.Time().TargetFrameRate();
    if (target > 0) {
        const double left = 1.0 / target - (Now() - frameStart);
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
#endif
    return true;
}

int WindowLoop::Run(Kiln::Engine& engine)
{
    Kiln::Log::Info(_window->Describe());
    engine.SetRenderer(_renderer.get());
    UpdateScreenSize(engine);
    if (_options.IsScreenshot()) {
        _renderer->SetOffscreen(true);
        // Only the frame written is drawn: drawing reads the game and changes nothing in it, and
        // each frame drawn in software would cost milliseconds for a picture nobody sees.
        engine.SetRenderer(nullptr);
        SDL_Event event;
        for (int i = 0; i < _options.frames; ++i) {
            while (SDL_PollEvent(&event))
                if (_liveInput)
                    ForwardToInput(engine, *_window, event);
            const int status = RunHookedFrame(engine, ScreenshotFrameTime, _hooks);
            // A replay that ends has played its last frame, which is the picture; a hook that
            // fails (a broken invariant) ends the run with its status and no picture.
            if (status > 0)
                return status;
            if (status == 0)
                break;
            if (StopSignals::Caught() != 0)
                return 1;
        }
        _renderer->Render(engine);
        return WriteScreenshot();
    }
#ifdef __EMSCRIPTEN__
    Web::RunInBrowser(*this, engine);
#endif
    const std::int64_t first = engine.Time().FrameCount();
    while (Step(engine))
        if (_options.frames > 0 && engine.Time().FrameCount() - first >= _options.frames)
            break;
    engine.SetRenderer(nullptr);
    return _status;
}

int WindowLoop::WriteScreenshot()
{
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    _renderer->ReadPixels(pixels, width, height);
    std::string reason;
    if (!Kiln::WritePng(_options.screenshotPath, width, height, pixels, &reason)) {
        std::fprintf(stderr, "wardhopper: cannot write the screenshot to %s: %s\n", _options.screenshotPath.c_str(),
            reason.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", _options.screenshotPath.c_str(), width, height);
    return 0;
}

} // namespace Orv::Wardhopper::App
