#pragma once
// Synthesis of short sounds from layers of simple waves: tones, chirps (a pitch that glides) and
// noise bursts, each shaped by an attack-decay-sustain-release envelope. Sounds are made once at
// start; nothing here runs during play.
#include "audio/SoundClip.h"

#include <cstdint>
#include <span>

namespace Kiln {

enum class Waveform {
    Sine,
    Square,
    Triangle,
    Saw,
    // White noise held for one period of the layer's pitch: a high pitch hisses, a low one rumbles.
    Noise,
};

// Seconds, except sustain (a level, 0..1 of the peak).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.04f;
    float sustain = 0.6f;
    float release = 0.06f;
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    // Hz. A chirp glides from start to end over the whole layer, evenly in pitch (exponentially
    // in Hz); equal values make a steady tone. Kept between 1 Hz and just under half the rate.
    float startHz = 440.0f;
    float endHz = 440.0f;
    // Seconds from the start of the clip to the layer's attack.
    float delay = 0.0f;
    // Seconds the layer is held (attack, decay and sustain) before its release begins.
    float duration = 0.1f;
    Envelope envelope;
    // Peak amplitude; layers add up and the sum is clipped to -1..1.
    float gain = 0.5f;
};

// The envelope's level `t` seconds after the layer's attack began, for a layer held `held` seconds.
float EnvelopeLevel(const Envelope& envelope, float held, float t);

// Renders the layers into one clip as long as the longest layer with its release. Noise comes
// from its own generator seeded with `noiseSeed`, so the same layers give the same samples and
// the game's random numbers are never drawn.
SoundClip Synthesize(std::span<const SynthLayer> layers, std::uint32_t noiseSeed = 1);

} // namespace Kiln
