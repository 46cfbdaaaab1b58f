#pragma once
// GlWindow: an SDL window with a current OpenGL context: desktop GL 3.3 core where there is one,
// else OpenGL ES 3.0 (phones). The caller initialises SDL's video subsystem first and quits it
// after the window is gone.
#include <memory>
#include <string>

struct SDL_Window;

namespace Kiln {

struct GlWindowDef {
    std::string title; // the application names its window
    int width = 640; // window size in screen points
    int height = 480;
    bool visible = true; // false: hidden, for offscreen screenshots, tests and benchmarks
    bool resizable = true;
    bool vsync = true; // swap in step with the display, where the driver allows
    bool esOnly = false; // only OpenGL ES 3.0, as on phones (checks the shaders' common subset)
};

// Drawing threads for Mesa's software rasteriser at this window size: one for each 540x960 of
// window, at least one, at most `cores`. Other drivers have no such threads.
int SoftwareDrawingThreads(int width, int height, unsigned cores);

class GlWindow {
public:
    // Null with SDL's reason in `error` when no window or no suitable context can be made.
    // Sets LP_NUM_THREADS to SoftwareDrawingThreads for the window unless it is set already.
    static std::unique_ptr<GlWindow> Create(const GlWindowDef& def, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    // Pixels of the drawable (may differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    // "OpenGL 4.5 (Core Profile) Mesa ..." and the like, for the log.
    std::string Describe() const;

private:
    GlWindow() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
};

} // namespace Kiln
