#include "render/gl/GlWindow.h"

#include <SDL.h>
#include "render/gl/GlApi.h"

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <thread>

namespace Kiln {
namespace {

struct ContextKind {
    int profile;
    int major, minor;
};

// Desktop first; ES 3.0 is what phones (and some desktop drivers) offer.
constexpr ContextKind Kinds[] = {
    { SDL_GL_CONTEXT_PROFILE_CORE, 3, 3 },
    { SDL_GL_CONTEXT_PROFILE_ES, 3, 0 },
};

void SetAttributes(const ContextKind& kind)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Silhouettes are drawn once a pixel by the stencil (GlRenderer.h); without one they still
    // draw, only darker where two parts overlap.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Mesa's software rasteriser reads LP_NUM_THREADS when the window's GL library starts, and
// without it starts a drawing thread per core. Past the first, each costs more CPU in waiting
// for the others than it draws: the whole process spent 12.5 ms of CPU a frame at 540x960 with
// one thread, 14.4 with two, 25 with fifteen (the main thread's own share about 3.4 ms of it).
// A value the player set stands.
void LimitSoftwareDrawingThreads(const GlWindowDef& def)
{
    if (std::getenv("LP_NUM_THREADS"))
        return;
    const int threads = SoftwareDrawingThreads(def.width, def.height, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

// Mesa's software rasteriser takes its transformed vertices and its bins from the heap and gives
// them back every frame, megabytes at a time. glibc hands such blocks back to the system when they
// are freed (a shrunk heap top, or an unmapped block) and the next frame faults every page in
// again, zeroed: 0.6 to 1.2 ms of the whole process's CPU a frame at 540x960. Freed memory is
// kept for the next frame instead; the peak the process reaches is the same, it is reached every
// frame anyway.
void KeepFreedHeapForTheDriver()
{
#if defined(__GLIBC__)
    constexpr int MiB = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 32 * MiB);
    mallopt(M_TRIM_THRESHOLD, 64 * MiB);
#endif
}

} // namespace

int SoftwareDrawingThreads(int width, int height, unsigned cores)
{
    constexpr long long PixelsPerThread = 540LL * 960LL;
    const long long pixels = static_cast<long long>(std::max(width, 1)) * std::max(height, 1);
    const long long wanted = (pixels + PixelsPerThread - 1) / PixelsPerThread;
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::max(cores, 1u)));
}

std::unique_ptr<GlWindow> GlWindow::Create(const GlWindowDef& def, std::string& error)
{
    LimitSoftwareDrawingThreads(def);
    KeepFreedHeapForTheDriver();
    std::unique_ptr<GlWindow> window(new GlWindow());
    // A high-density display gives the window a drawable of its own pixels (DrawableSize), so the
    // picture and its text are drawn at the size they are seen rather than scaled up.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (def.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    for (const ContextKind& kind : Kinds) {
        if (def.esOnly && kind.profile != SDL_GL_CONTEXT_PROFILE_ES)
            continue;
        SetAttributes(kind);
        window->_window = SDL_CreateWindow(
            def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
        if (!window->_window) {
            error = SDL_GetError();
            continue;
        }
        window->_context = SDL_GL_CreateContext(window->_window);
        if (window->_context)
            break;
        error = SDL_GetError();
        SDL_DestroyWindow(window->_window);
        window->_window = nullptr;
    }
    if (!window->_context)
        return nullptr;
    // Late swaps tear rather than halve the frame rate, where the driver offers it.
    if (def.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!def.vsync)
        SDL_GL_SetSwapInterval(0);
    error.clear();
    return window;
}

GlWindow::~GlWindow()
{
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
}

void GlWindow::DrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlWindow::Swap()
{
    SDL_GL_SwapWindow(_window);
}

std::string GlWindow::Describe() const
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(GlIsDesktop() ? "OpenGL " : "") + (version ? version : "?") + " on "
        + (renderer ? renderer : "?");
}

} // namespace Kiln
