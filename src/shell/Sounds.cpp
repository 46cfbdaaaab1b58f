#include "shell/Sounds.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "shell/Settings.h"
#include "shell/SoundBank.h"
#include "time/Time.h"

namespace Orv::Wardhopper {

void Sounds::Play(SoundKind kind)
{
    if (!Harrowmint::Settings::SoundEnabled())
        return;
    Kiln::Context& context = Kiln::Context::Current();
    SoundBank& bank = context.Get<SoundBank>();
    // Without an engine there are no frames to tell apart; every request plays.
    if (const Kiln::Engine* engine = context.RunningEngine()) {
        const std::int64_t frame = engine->Time().FrameCount();
        std::int64_t& last = bank.LastFrame(kind);
        if (last == frame)
            return;
        last = frame;
    }
    context.Audio().Play(bank.Id(kind), SoundBank::Gain(kind));
}

} // namespace Orv::Wardhopper
