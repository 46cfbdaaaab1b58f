// The game's sounds: each is short, audible, starts and ends in silence, and differs from the
// others; the bank hands them to the context's audio service once, and again to a new service.
#include "shell/SoundBank.h"

#include "shell/Sounds.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orv::Wardhopper {
namespace {

class SoundBankTest : public Kiln::Testing::EngineFixture {
protected:
    SoundBank& Bank() { return context.Get<SoundBank>(); }
};

TEST_F(SoundBankTest, EverySoundIsShortAudibleAndBeginsAndEndsInSilence)
{
    Bank().Prepare();
    // This has to hold first: the loops below look each clip up by its id, which means little if a
    // kind has no clip.
    ASSERT_EQ(audio.ClipCount(), AllSoundKinds.size());
    for (SoundKind kind : AllSoundKinds) {
        SCOPED_TRACE(std::string(ToString(kind)));
        const Kiln::SoundClip& clip = audio.Clip(Bank().Id(kind));
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_LE(clip.Seconds(), 0.6f) << "a moment's sound, not a tune";
        float peak = 0.0f;
        // The peak is taken over absolute values, so a clip that swings down to -0.8 counts as
        // 0.8.
        for (float s : clip.samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        // The start is allowed to be a little louder than the end: a first sample of 0.03 passes
        // here, while a last one of 0.03 fails the limit of 0.01.
        EXPECT_LT(std::abs(clip.samples.front()), 0.05f) << "no click at the start";
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << "no click at the end";
        EXPECT_GT(SoundBank::Gain(kind), 0.0f);
    }
    for (SoundKind a : AllSoundKinds) {
        for (SoundKind b : AllSoundKinds) {
            if (a != b) {
                // Whole sample vectors are compared, so clips of different lengths already count
                // as different.
                EXPECT_NE(audio.Clip(Bank().Id(a)).samples, audio.Clip(Bank().Id(b)).samples)
                    << ToString(a) << " sounds like " << ToString(b);
            }
        }
    }
}

TEST_F(SoundBankTest, SoundsAreAddedOnceAndAgainToANewService)
{
    Bank().Prepare();
    Bank().Prepare();
    Sounds::Play(SoundKind::Door);
    EXPECT_EQ(audio.ClipCount(), AllSoundKinds.size());
    EXPECT_EQ(audio.PlayedNames(), (std::vector<std::string> { "Door" }));

    Kiln::RecordingAudio other;
    context.SetAudio(other);
    RunFrames(1);
    Sounds::Play(SoundKind::Door);
    EXPECT_EQ(other.ClipCount(), AllSoundKinds.size());
    EXPECT_EQ(other.PlayedNames(), (std::vector<std::string> { "Door" })) << "played by its own id";
    EXPECT_EQ(audio.PlayedNames().size(), 1u);
    // The second service is a local and dies with this test while the fixture's context lives on,
    // so the fixture's own service is put back first.
    context.SetAudio(audio);
}

TEST_F(SoundBankTest, TheSwitchIsReadAtEveryRequestAndAnythingButOneIsOff)
{
    struct Case {
        int stored;
        bool heard;
    };
    for (const Case& c : { Case { 1, true }, Case { 0, false }, Case { 2, false }, Case { -1, false } }) {
        // Without this, the tap heard for stored 1 would still be in the list when stored 0 is
        // checked.
        audio.Clear();
        settings.SetInt("Sound", c.stored);
        Sounds::Play(SoundKind::ButtonTap);
        RunFrames(1);
        EXPECT_EQ(!audio.PlayedSounds().empty(), c.heard) << "stored " << c.stored;
    }
    // The last case left -1 stored, which is off, so the key has to be deleted to get back to the
    // never-set state.
    settings.DeleteKey("Sound");
    audio.Clear();
    Sounds::Play(SoundKind::ButtonTap);
    EXPECT_EQ(audio.PlayedSounds().size(), 1u) << "never set is on";
}

} // namespace
} // namespace Orv::Wardhopper
