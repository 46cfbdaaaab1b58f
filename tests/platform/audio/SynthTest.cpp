// Synthesis: envelopes reach and leave their levels where they should, tones sit at their pitch,
// chirps glide, noise repeats for a seed and not across seeds, and layers add up within -1..1.
#include "audio/Synth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace Kiln {
namespace {

constexpr float Rate = static_cast<float>(SoundClip::SampleRate);

// Upward zero crossings per second over samples [from, to).
float PitchOf(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int crossings = 0;
    // Starts one past `from` because each step compares a sample with the one before it. Zero
    // counts as non-negative, so a wave touching zero on its way up is counted once.
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += s[i - 1] < 0.0f && s[i] >= 0.0f ? 1 : 0;
    // `to` must be greater than `from`. One crossing more or less shifts the result by 1 / window
    // length: about 6 Hz over 0.17 s, 20 Hz over 0.05 s.
    return static_cast<float>(crossings) * Rate / static_cast<float>(to - from);
}

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    // An empty range reads as 0, the same as silence.
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

std::size_t At(float seconds)
{
    // Truncates to a whole sample, so `seconds` must not be negative.
    return static_cast<std::size_t>(seconds * Rate);
}

TEST(Synth, EnvelopeRisesFallsToItsSustainAndReleasesFromWhereItStood)
{
    const Envelope e { 0.01f, 0.02f, 0.5f, 0.1f };
    struct Case {
        float held;
        float t;
        float level;
    };
    // Half way down the decay, t = 0.02 is 0.01 into its 0.02 s, so the level is 1 - 0.5 * (1 -
    // 0.5) = 0.75. At t = 1.05 the note was let go 0.05 s ago, half of the 0.1 s release, which
    // halves the sustain to 0.25.
    for (const Case& c : std::array<Case, 9> { {
             { 1.0f, -0.01f, 0.0f }, { 1.0f, 0.0f, 0.0f }, { 1.0f, 0.005f, 0.5f }, // half way up the attack
             { 1.0f, 0.01f, 1.0f }, // the peak
             { 1.0f, 0.02f, 0.75f }, // half way down the decay
             { 1.0f, 0.5f, 0.5f }, // sustained
             { 1.0f, 1.05f, 0.25f }, // half way through the release
             { 1.0f, 1.1f, 0.0f }, // over
             { 0.005f, 0.055f, 0.25f }, // let go in the attack: released from 0.5, not from the sustain
         } })
        EXPECT_NEAR(EnvelopeLevel(e, c.held, c.t), c.level, 1e-4f) << "held " << c.held << " at " << c.t;
}

TEST(Synth, AToneSitsAtItsPitchAndLastsItsLayerWithTheRelease)
{
    SynthLayer tone;
    tone.wave = Waveform::Sine;
    tone.startHz = tone.endHz = 441.0f;
    tone.delay = 0.05f;
    tone.duration = 0.2f;
    tone.envelope = { 0.005f, 0.01f, 0.8f, 0.05f };
    tone.gain = 0.5f;
    const SoundClip clip = Synthesize(std::array { tone });
    // Delay, duration and release add up: 0.05 + 0.2 + 0.05 = 0.3 s.
    EXPECT_EQ(clip.samples.size(), At(0.3f));
    EXPECT_FLOAT_EQ(Peak(clip.samples, 0, At(0.05f)), 0.0f) << "silent until its delay";
    // The tone is held from 0.05 to 0.25 s, so this window misses both the attack and the release.
    EXPECT_NEAR(PitchOf(clip.samples, At(0.07f), At(0.24f)), 441.0f, 12.0f);
    EXPECT_NEAR(Peak(clip.samples, At(0.1f), At(0.2f)), 0.4f, 0.01f) << "gain times sustain";
    EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << "the release ends at silence";
}

TEST(Synth, AChirpGlidesFromItsStartToItsEndPitch)
{
    SynthLayer chirp;
    chirp.startHz = 300.0f;
    chirp.endHz = 1200.0f;
    chirp.duration = 0.4f;
    chirp.envelope = { 0.001f, 0.001f, 1.0f, 0.0f };
    const SoundClip clip = Synthesize(std::array { chirp });
    const float early = PitchOf(clip.samples, 0, At(0.05f));
    const float late = PitchOf(clip.samples, At(0.35f), At(0.4f));
    // The glide is exponential: the pitch ratio 1200 / 300 = 4 is raised to the share of the
    // duration elapsed at the window's middle. That gives about 327 Hz here and 1100 Hz for the
    // late window.
    EXPECT_NEAR(early, 300.0f * std::pow(4.0f, 0.025f / 0.4f), 40.0f);
    EXPECT_NEAR(late, 300.0f * std::pow(4.0f, 0.375f / 0.4f), 60.0f);
}

TEST(Synth, NoiseRepeatsForItsSeedAndDiffersForAnother)
{
    SynthLayer noise;
    noise.wave = Waveform::Noise;
    noise.startHz = noise.endHz = 8000.0f;
    noise.duration = 0.05f;
    const SoundClip a = Synthesize(std::array { noise }, 7);
    const SoundClip b = Synthesize(std::array { noise }, 7);
    const SoundClip c = Synthesize(std::array { noise }, 8);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    // Equal clips could also both be silent; this rules that out.
    EXPECT_GT(Peak(a.samples, 0, a.samples.size()), 0.1f);
}

TEST(Synth, LayersAddUpAndTheSumIsClipped)
{
    SynthLayer loud;
    loud.wave = Waveform::Square;
    loud.duration = 0.05f;
    // With no attack, decay or release the square stays at its gain throughout, so the peaks are
    // exact: 0.8 for one layer, and 1.6 cut to 1.0 for two.
    loud.envelope = { 0.0f, 0.0f, 1.0f, 0.0f };
    loud.gain = 0.8f;
    const SoundClip one = Synthesize(std::array { loud });
    const SoundClip two = Synthesize(std::array { loud, loud });
    ASSERT_EQ(one.samples.size(), two.samples.size());
    EXPECT_FLOAT_EQ(Peak(one.samples, 0, one.samples.size()), 0.8f);
    EXPECT_FLOAT_EQ(Peak(two.samples, 0, two.samples.size()), 1.0f);
}

TEST(Synth, NonsenseValuesGiveSilenceNotAFault)
{
    SynthLayer bad;
    bad.startHz = -5.0f;
    bad.endHz = std::nanf("");
    bad.delay = -1.0f;
    bad.duration = std::numeric_limits<float>::infinity();
    bad.envelope.release = -2.0f;
    // An infinite duration has no sample count, so the result must be empty rather than a huge
    // allocation.
    EXPECT_TRUE(Synthesize(std::array { bad }).samples.empty());
    EXPECT_TRUE(Synthesize({}).samples.empty());
}

} // namespace
} // namespace Kiln
