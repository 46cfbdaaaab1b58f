#include "support/EngineFixture.h"

#include <cmath>

namespace Kiln::Testing {

EngineFixture::EngineFixture() { scene = &engine.Scenes().CreateScene("test"); }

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
