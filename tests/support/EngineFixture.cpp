#include "support/EngineFixture.h"

#include "render/RenderWorld.h"

#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
// The GL driver is opened and closed by SDL; once closed, the leak checker cannot name the
// library behind the driver's own process-lifetime allocations, so no suppression can match
// them. Keeping the driver libraries loaded to the end lets tools/lsan.supp name them.
const bool g_keepGlDriversLoaded = [] {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
} // namespace
#endif

namespace Kiln::Testing {

EngineFixture::EngineFixture()
{
    // The game's portrait phone screen, so touches and projections in tests land where a
    // player's would.
    engine.Render().SetScreenSize(540, 960);
    context.SetAudio(audio);
    scene = &engine.Scenes().CreateScene("test");
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::RunFrames(int n, float dt)
{
    for (int i = 0; i < n; ++i)
        engine.Frame(dt);
}

void EngineFixture::RunSeconds(float seconds, float dt)
{
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
    RunFrames(frames, dt);
}

} // namespace Kiln::Testing
