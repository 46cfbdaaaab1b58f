// The mixer behind the device: queued clips start at the next mix, voices add up and end with
// their clips, a full house gives the longest-playing voice to the newcomer, and requests that
// cannot be kept are refused rather than kept badly.
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace Kiln {
namespace {

SoundClip Constant(float value, std::size_t length)
{
    return SoundClip { std::vector<float>(length, value) };
}

std::vector<float> Mix(Mixer& mixer, std::size_t frames)
{
    std::vector<float> out(frames, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, QueuedClipsStartAtTheNextMixAddUpAndEndWithTheirClip)
{
    Mixer mixer;
    const SoundId a = mixer.Add(Constant(0.5f, 6));
    const SoundId b = mixer.Add(Constant(0.25f, 3));
    EXPECT_EQ(Mix(mixer, 4), std::vector<float>(4, 0.0f)) << "silence while nothing plays";

    ASSERT_TRUE(mixer.Queue(a, 1.0f));
    ASSERT_TRUE(mixer.Queue(b, 2.0f));
    const float g = Mixer::MasterGain;
    const std::vector<float> first = Mix(mixer, 4);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(first[i], g * 0.5f + g * 0.5f) << i;
    EXPECT_FLOAT_EQ(first[3], g * 0.5f) << "the short clip is over";
    EXPECT_EQ(mixer.ActiveVoices(), 1u);

    const std::vector<float> second = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(second[0], g * 0.5f);
    EXPECT_FLOAT_EQ(second[1], g * 0.5f);
    EXPECT_FLOAT_EQ(second[2], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST(Mixer, TheSumIsClipped)
{
    Mixer mixer;
    const SoundId loud = mixer.Add(Constant(1.0f, 8));
    for (int i = 0; i < 4; ++i)
        mixer.Queue(loud, 1.0f);
    for (float sample : Mix(mixer, 8))
        EXPECT_FLOAT_EQ(sample, 1.0f);
}

TEST(Mixer, AFullHouseGivesTheLongestPlayingVoiceToTheNewcomer)
{
    Mixer mixer;
    const SoundId longClip = mixer.Add(Constant(0.01f, 1000));
    const SoundId marker = mixer.Add(Constant(0.5f, 1000));
    mixer.Queue(longClip, 1.0f);
    Mix(mixer, 10); // the first voice is 10 samples ahead of all the others
    for (std::size_t i = 1; i < Mixer::MaxVoices; ++i)
        mixer.Queue(longClip, 1.0f);
    Mix(mixer, 1);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::MaxVoices);

    mixer.Queue(marker, 1.0f);
    const float g = Mixer::MasterGain;
    const std::vector<float> out = Mix(mixer, 1);
    EXPECT_NEAR(out[0], g * (0.01f * (Mixer::MaxVoices - 1) + 0.5f), 1e-5f) << "one long voice gave way";
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::MaxVoices);
}

TEST(Mixer, UnknownClipsAndAFullQueueAreRefused)
{
    Mixer mixer;
    const SoundId clip = mixer.Add(Constant(0.1f, 4));
    EXPECT_FALSE(mixer.Queue(NoSound, 1.0f));
    EXPECT_FALSE(mixer.Queue(clip + 1, 1.0f));
    EXPECT_FALSE(mixer.Queue(clip, std::nanf("")));
    for (std::size_t i = 0; i < Mixer::QueueCapacity; ++i)
        EXPECT_TRUE(mixer.Queue(clip, 1.0f)) << i;
    EXPECT_FALSE(mixer.Queue(clip, 1.0f)) << "the ring is full until the next mix";
    Mix(mixer, 1);
    EXPECT_TRUE(mixer.Queue(clip, 1.0f)) << "a mix empties the ring";
}

} // namespace
} // namespace Kiln
