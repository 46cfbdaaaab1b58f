// The SDL haptics back end: short rumbles when a controller exists, silence otherwise, never an
// error.
#include "haptics/SdlHaptics.h"
#include "support/WebSkip.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Kiln {
namespace {

// Plays presets through the back end with SDL's controller subsystem down, then up, then shut down
// beneath a live object, and checks the pulse table by itself. SDL's state belongs to the whole
// process, so the first test skips if the subsystem is already running. The table test calls only
// the static PulseFor and needs neither SDL nor a controller.
constexpr HapticPreset Presets[] = { HapticPreset::LightImpact, HapticPreset::Selection, HapticPreset::Failure };

TEST(SdlHaptics, WithoutSdlPlayingDoesNothingAndNeverFails)
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        GTEST_SKIP() << "SDL was started by an earlier test in this process";
    SdlHaptics haptics;
    for (HapticPreset preset : Presets)
        haptics.Play(preset);
    EXPECT_FALSE(haptics.HasController());
}

TEST(SdlHaptics, WithSdlButNoControllerPlayingDoesNothing)
{
    WH_SKIP_ON_WEB("SDL's game controllers in the browser read the page's navigator, which Node has not");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0)
        GTEST_SKIP() << SDL_GetError();
    {
        SdlHaptics haptics;
        for (int round = 0; round < 3; ++round)
            for (HapticPreset preset : Presets)
                haptics.Play(preset);
        // A machine running the tests may have a real controller attached; only a joystick count
        // of zero rules one out.
        if (SDL_NumJoysticks() == 0) {
            EXPECT_FALSE(haptics.HasController());
        }
    }
    // A back end that outlives SDL stays harmless.
    SdlHaptics late;
    // SDL_Quit ends every subsystem while late is still alive, so both the Play below and its
    // destructor run without SDL.
    SDL_Quit();
    late.Play(HapticPreset::Failure);
    EXPECT_FALSE(late.HasController());
}

TEST(SdlHaptics, PresetsAreShortPulsesOfDifferentStrengthAndLength)
{
    const SdlHaptics::Pulse light = SdlHaptics::PulseFor(HapticPreset::LightImpact);
    const SdlHaptics::Pulse selection = SdlHaptics::PulseFor(HapticPreset::Selection);
    const SdlHaptics::Pulse failure = SdlHaptics::PulseFor(HapticPreset::Failure);
    for (const SdlHaptics::Pulse& p : { light, selection, failure }) {
        EXPECT_GT(p.milliseconds, 0u);
        EXPECT_LE(p.milliseconds, 250u);
        // Either frequency may be zero, but not both.
        EXPECT_GT(p.lowFrequency + p.highFrequency, 0);
    }
    // Selection is the faintest tick, failure the longest and strongest buzz.
    EXPECT_LT(selection.milliseconds, light.milliseconds);
    EXPECT_LT(light.milliseconds, failure.milliseconds);
    EXPECT_LT(selection.highFrequency, light.highFrequency);
    EXPECT_LT(light.lowFrequency, failure.lowFrequency);
}

} // namespace
} // namespace Kiln
