#pragma once
// The offscreen frame target: a framebuffer of the renderer's own with a colour buffer and a
// depth and stencil one, made on first use and remade when the screen size changes. Screenshots
// draw into it, so a hidden window on any driver still gives the frame. Needs a current GL context.
#include "render/gl/GlApi.h"

namespace Kiln {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Sizes the target to width x height pixels (a no-op at the same size). False when the driver
    // cannot make it complete; the caller then draws into the window instead.
    bool Resize(int width, int height);

    GLuint Framebuffer() const { return _framebuffer; }

private:
    GLuint _framebuffer = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
    bool _complete = false;
};

} // namespace Kiln
