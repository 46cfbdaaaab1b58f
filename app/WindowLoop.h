#pragma once
// The windowed run: SDL video, a GL window, the GL renderer, and the loop that feeds SDL events to
// the engine's input and calls Engine::Frame with the measured frame time (capped at 0.1 s) at the
// engine's target frame rate (vsync, then a sleep for what is left of the frame).
//
// Game time stands still while the window is minimised or the app is in the background: no
// frames are run then, and the first frame after coming back does not count the pause. Going to
// the background (SDL_APP_WILLENTERBACKGROUND or DIDENTERBACKGROUND) happens between two frames:
// every stored value written so far is on disk, nothing is half done, touches are cancelled.
//
// With a screenshot path the window is hidden on SDL's offscreen driver (unless SDL_VIDEODRIVER
// says otherwise), frames are fixed at 1/60 s like a headless run (a replay's own steps), and only
// the last one is drawn and written as a PNG of the window's size; a replay that ends sooner gives
// its last frame.
#include "FrameHook.h"
#include "Options.h"

#include <memory>
#include <string>

union SDL_Event;

namespace Kiln {
class Engine;
class GlRenderer;
class GlWindow;
} // namespace Kiln

namespace Orv::Wardhopper::App {

class WindowLoop {
public:
    static constexpr float MaxFrameTime = 0.1f;
    static constexpr float ScreenshotFrameTime = 1.0f / 60.0f;

    explicit WindowLoop(const Options& options);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Starts SDL video and opens the window with its GL context and renderer. False with one line
    // saying what is missing (naming --headless when there is no display).
    bool Open(std::string& error);
    // The exit status for a failed Open: 2 when the size asked for is beyond what the GPU can
    // draw (the command line is at fault), else 1.
    int FailureStatus() const { return _failureStatus; }
    // A limit in pixels a side below the GPU's own, for Open to enforce as well (tests; devices
    // known to struggle). 0: the GPU's limit only.
    void SetSizeLimit(int pixels) { _sizeLimit = pixels; }

    // Called around every frame (a replay, a recorder, the checks, the report); a hook that ends
    // the run closes the window and gives Run its exit status. The hooks must outlive Run.
    void SetHooks(FrameHooks hooks) { _hooks = hooks; }
    // Off: touches, the mouse and keys from the window are not handed to the game (a replay
    // plays its own); closing, pausing and resizing still work.
    void SetLiveInput(bool live) { _liveInput = live; }

    // Runs until the window is closed (or the frames asked for are done; for a screenshot, renders
    // them and writes the file). Returns the exit status. Needs Open to have succeeded.
    int Run(Kiln::Engine& engine);

    // One pass of the loop: the pending events, then one frame unless paused (then it waits a
    // little for events instead). False once the window has been closed.
    bool Step(Kiln::Engine& engine);

    // Reacts to one SDL event (pause, resume, resize, quit) and hands it to the engine's input.
    void HandleEvent(Kiln::Engine& engine, const SDL_Event& event);

    bool IsPaused() const { return _minimised || _inBackground; }
    bool IsClosing() const { return _closing; }
    Kiln::GlRenderer* Renderer() const { return _renderer.get(); }

    // Seconds since the last frame as the engine is given it: never negative, at most 0.1 s.
    static float CapFrameTime(double seconds);

    // Empty when width x height fits in `limit` pixels a side (a limit of 0 or less is unknown and
    // lets any size through), else the one-line reason, naming the limit.
    static std::string SizeBeyondLimit(int width, int height, int limit);

private:
    void UpdateScreenSize(Kiln::Engine& engine);
    // Pauses, cancels the touches and asks the store to save; once however often it is told.
    void EnterBackground(Kiln::Engine& engine);
    int WriteScreenshot();
    double Now() const;

    Options _options;
    int _failureStatus = 1;
    int _sizeLimit = 0;
    bool _videoStarted = false;
    bool _controllersStarted = false;
    std::unique_ptr<Kiln::GlWindow> _window;
    std::unique_ptr<Kiln::GlRenderer> _renderer; // after the window: destroyed while GL is current
    bool _minimised = false;
    bool _inBackground = false;
    bool _closing = false;
    FrameHooks _hooks;
    bool _liveInput = true;
    int _status = 0; // what Run returns: set by a hook that ends the run
    bool _resumed = true; // the next frame's time is measured from now, not from before a pause
    double _lastFrame = 0.0;
};

} // namespace Orv::Wardhopper::App
