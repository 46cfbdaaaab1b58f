#include "HeadlessLoop.h"

#include "core/Engine.h"

namespace Orv::Wardhopper::App {

int HeadlessLoop::Run(int frames)
{
    for (int i = 0; i < frames; ++i)
        _engine->Frame(FrameTime);
    return 0;
}

} // namespace Orv::Wardhopper::App
