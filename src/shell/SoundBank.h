#pragma once
// The game's sounds, synthesized once and handed to the context's audio service; process-wide
// (one per Kiln::Context, through Context::Get). Nothing is synthesized during play: the sound
// player prepares the bank when the city wakes.
#include "audio/Audio.h"
#include "audio/Synth.h"
#include "shell/SoundKind.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Orv::Wardhopper {

class SoundBank {
public:
    SoundBank();

    // The layers each sound is made of: rising chirps for good news, a falling buzz for a full
    // stack, noise for the doors, a short click for taps.
    static std::vector<Kiln::SynthLayer> Recipe(SoundKind kind);
    // Loudness of each sound relative to the others (what Play asks the audio service for).
    static float Gain(SoundKind kind);

    // Synthesizes every sound and adds it to the current context's audio service, unless that
    // service has them already. A context whose service is replaced gets them added to the new one.
    void Prepare();
    // The id of the sound in the current context's service (prepared on first use).
    Kiln::SoundId Id(SoundKind kind);

    // The frame `kind` was last played in, so that one moment asked for twice in a frame (coins
    // landing together, a stack of patients loaded at once) is heard once; -1 before the first.
    std::int64_t& LastFrame(SoundKind kind) { return _lastFrame[Index(kind)]; }

private:
    static std::size_t Index(SoundKind kind) { return static_cast<std::size_t>(kind); }

    const Kiln::IAudio* _preparedFor = nullptr;
    std::array<Kiln::SoundId, AllSoundKinds.size()> _ids {};
    std::array<std::int64_t, AllSoundKinds.size()> _lastFrame {};
};

} // namespace Orv::Wardhopper
