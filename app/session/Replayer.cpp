/*
 * Walks a parsed session with one cursor, _next: BeforeFrame reads the frame it points at and
 * AfterFrame moves it on, so each frame needs both calls, in that order. RestoreSettings is static
 * and leaves the cursor alone.
 */
#include "session/Replayer.h"

#include "core/Engine.h"
#include "input/Input.h"
#include "render/RenderWorld.h"
#include "storage/SettingsStore.h"

#include <type_traits>

namespace Orv::Wardhopper::App {

void Replayer::RestoreSettings(const ReplaySession& session, Kiln::ISettingsStore& settings)
{
    Kiln::SettingsBatch batch;
    for (const Kiln::StoredSetting& setting : session.settings)
        std::visit(
            [&](const auto& value) {
                // The last branch takes whatever is neither int nor float.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int>)
                    batch.SetInt(setting.key, value);
                else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
                    batch.SetFloat(setting.key, value);
                else
                    batch.SetString(setting.key, value);
            },
            setting.value);
    settings.Apply(batch);
}

void Replayer::BeforeFrame(Kiln::Engine& engine, float& dt)
{
    if (IsDone())
        return;
    const ReplayFrame& frame = _session->frames[_next];
    // With firstEntry 5 and entryCount 2 this handles entries 5 and 6, in that order.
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
    // For three frames the calls return true, true, false.
    return !IsDone();
}

} // namespace Orv::Wardhopper::App
