#include "session/Replayer.h"

#include "core/Engine.h"
#include "input/Input.h"
#include "render/RenderWorld.h"

namespace Orv::Wardhopper::App {

void Replayer::BeforeFrame(Kiln::Engine& engine, float& dt)
{
    if (IsDone())
        return;
    const ReplayFrame& frame = _session->frames[_next];
    for (std::size_t i = 0; i < frame.entryCount; ++i) {
        const ReplayEntry& entry = _session->entries[frame.firstEntry + i];
        if (entry.kind == ReplayEntry::Kind::Screen)
            engine.Render().SetScreenSize(entry.width, entry.height);
        else
            engine.Input().Feed(entry.event);
    }
    dt = frame.dt;
}

bool Replayer::AfterFrame(Kiln::Engine& engine)
{
    (void)engine;
    if (!IsDone())
        ++_next;
    return !IsDone();
}

} // namespace Orv::Wardhopper::App
