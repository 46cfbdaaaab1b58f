#pragma once
// The GL the back end draws with: OpenGL 3.3 core or ES 3.0 through libepoxy on the desktop;
// WebGL 2 through Emscripten's GLES 3 headers in the browser, where every context is ES.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Kiln {

// True on a desktop OpenGL context, false on OpenGL ES (a phone, the browser, --gles).
inline bool GlIsDesktop()
{
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The occlusion query that counts samples: desktop OpenGL only (ES has only "any passed"); used
// where GlIsDesktop() holds.
#ifdef __EMSCRIPTEN__
inline constexpr GLenum GlSamplesPassed = 0;
#else
inline constexpr GLenum GlSamplesPassed = GL_SAMPLES_PASSED;
#endif

} // namespace Kiln
