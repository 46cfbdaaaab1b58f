/*
 * Mixes layers of simple waves into one buffer of samples. Synthesize sizes the buffer for the
 * layer that ends last, Render adds the layers into it one after another, and a final pass clips
 * the sum. Both clean times with Positive, so the size and the rendering agree on what a bad
 * duration means. The layers share one noise generator, so the noise in a layer depends on the
 * layers before it.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kiln {
namespace {

// The finite test has to come first: std::max(NaN, 0) hands the NaN back.
float Positive(float seconds)
{
    return std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

// The 1 Hz floor keeps Render's ratio and logarithm finite; the ceiling keeps its phase step below
// one period per sample.
float ClampPitch(float hz)
{
    constexpr float Highest = 0.45f * static_cast<float>(SoundClip::SampleRate);
    return std::isfinite(hz) ? std::clamp(hz, 1.0f, Highest) : 1.0f;
}

// A small linear congruential generator: deterministic and private to the synthesis.
struct NoiseSource {
    std::uint32_t state;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
        // result is -1 up to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float Wave(Waveform wave, float phase)
{
    switch (wave) {
    case Waveform::Sine:
        return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Saw:
        return 2.0f * phase - 1.0f;
    case Waveform::Noise:
        break;
    }
    return 0.0f;
}

void Render(const SynthLayer& layer, NoiseSource& noise, std::vector<float>& out)
{
    const float rate = static_cast<float>(SoundClip::SampleRate);
    const Envelope envelope { Positive(layer.envelope.attack), Positive(layer.envelope.decay),
        std::clamp(layer.envelope.sustain, 0.0f, 1.0f), Positive(layer.envelope.release) };
    const float held = Positive(layer.duration);
    const float length = held + envelope.release;
    const auto first = static_cast<std::size_t>(std::lround(Positive(layer.delay) * rate));
    const auto count = static_cast<std::size_t>(std::lround(length * rate));
    const float start = ClampPitch(layer.startHz);
    // Growth rate per second: 440 to 880 Hz over 0.5 s gives ln 2 / 0.5 = 1.386, so at 0.25 s the
    // pitch is about 622 Hz. A zero length would divide by zero.
    const float glide = length > 0.0f ? std::log(ClampPitch(layer.endHz) / start) / length : 0.0f;
    float phase = 0.0f;
    // Drawn for tones too, and again at each period, so changing a tone's pitch can alter the
    // noise of later layers.
    float heldNoise = noise.Next();
    // Delay and length are rounded separately: 10.5 samples each become 11 + 11 = 22 in a buffer
    // of 21, hence the second bound.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = start * std::exp(glide * t);
        float sample = 0.0f;
        if (layer.wave == Waveform::Noise)
            sample = heldNoise;
        else
            sample = Wave(layer.wave, phase);
        phase += hz / rate;
        if (phase >= 1.0f) {
            // Keeps the fraction, so periods need not start on a whole sample.
            phase -= std::floor(phase);
            heldNoise = noise.Next();
        }
        out[first + i] += layer.gain * EnvelopeLevel(envelope, held, t) * sample;
    }
}

} // namespace

// With the default envelope, a layer held 0.0025 s stops halfway up its attack, and its release
// fades from 0.5.
float EnvelopeLevel(const Envelope& envelope, float held, float t)
{
    // The level the attack and decay reach at time t while the layer is still held.
    auto gated = [&](float at) {
        if (at < envelope.attack)
            return at / envelope.attack;
        const float intoDecay = at - envelope.attack;
        // Halfway through a decay to 0.6 the level is 0.8. A decay of 0 fails this test, so it
        // never divides.
        if (intoDecay < envelope.decay)
            return 1.0f - (1.0f - envelope.sustain) * intoDecay / envelope.decay;
        return envelope.sustain;
    };
    if (t < 0.0f)
        return 0.0f;
    if (t < held)
        return gated(t);
    const float intoRelease = t - held;
    // Also catches a release of 0 before the division below.
    if (intoRelease >= envelope.release)
        return 0.0f;
    // The release falls from wherever the held part stopped, so a short note never jumps.
    return gated(held) * (1.0f - intoRelease / envelope.release);
}

SoundClip Synthesize(std::span<const SynthLayer> layers, std::uint32_t noiseSeed)
{
    float longest = 0.0f;
    for (const SynthLayer& layer : layers)
        longest
            = std::max(longest, Positive(layer.delay) + Positive(layer.duration) + Positive(layer.envelope.release));
    SoundClip clip;
    clip.samples.assign(static_cast<std::size_t>(std::lround(longest * SoundClip::SampleRate)), 0.0f);
    NoiseSource noise { noiseSeed };
    for (const SynthLayer& layer : layers)
        Render(layer, noise, clip.samples);
    // Clipped only after the last layer, so layers of opposite sign can still cancel.
    for (float& sample : clip.samples)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return clip;
}

} // namespace Kiln
