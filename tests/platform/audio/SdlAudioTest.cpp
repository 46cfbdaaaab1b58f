// The SDL back end: without a device the game plays on silently after one log line; with SDL's
// dummy driver (a device that takes samples and plays them nowhere) a played clip reaches the
// device's callback as sound.
#include "audio/SdlAudio.h"

#include "core/Context.h"
#include "storage/SettingsStore.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Kiln {
namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void UseDriver(const char* name) { SDL_setenv("SDL_AUDIODRIVER", name, 1); }
    void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }

    // Waits (at most two seconds) for the device's thread to do what `done` asks.
    template <class F> bool WaitFor(F done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    MemorySettingsStore settings;
    NullHaptics haptics;
    RecordingLogSink log;
    Context context { settings, haptics, log };
    ScopedContext installed { context };
};

TEST_F(SdlAudioTest, NoDeviceIsOneLogLineAndSilence)
{
    UseDriver("no-such-driver");
    SdlAudio audio;
    EXPECT_FALSE(audio.IsOpen());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("without sound"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info) << "not an error";
    const SoundId id = audio.Add("beep", SoundClip { std::vector<float>(100, 0.5f) });
    EXPECT_EQ(id, 0);
    audio.Play(id, 1.0f);
    audio.Play(NoSound, 1.0f);
    EXPECT_EQ(log.Lines().size(), 1u) << "playing says nothing more";
}

TEST_F(SdlAudioTest, APlayedClipReachesTheDevice)
{
    UseDriver("dummy");
    SdlAudio audio;
    if (!audio.IsOpen())
        GTEST_SKIP() << "this SDL has no dummy audio driver: " << audio.Describe();
    EXPECT_TRUE(log.Contains("audio: dummy"));
    const SoundId id = audio.Add("beep", SoundClip { std::vector<float>(2000, 0.5f) });
    ASSERT_TRUE(WaitFor([&] { return audio.MixedFrames() > 0; })) << "the device asks for samples";
    EXPECT_EQ(audio.AudibleFrames(), 0u) << "silence before anything is played";
    audio.Play(id, 1.0f);
    ASSERT_TRUE(WaitFor([&] { return audio.AudibleFrames() >= 2000; }));
    EXPECT_EQ(audio.AudibleFrames(), 2000u) << "the clip is heard once, whole";
}

} // namespace
} // namespace Kiln
