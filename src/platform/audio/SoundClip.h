#pragma once
// A finished sound: mono samples in -1..1 at the engine's one sample rate. Clips are made once at
// start (synthesized, never read from files) and handed to the audio service, which keeps them.
#include <vector>

namespace Kiln {

struct SoundClip {
    // Samples per second of every clip and of the mix; the device converts if it runs at another.
    static constexpr int SampleRate = 44100;

    std::vector<float> samples;

    float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(SampleRate); }
};

} // namespace Kiln
