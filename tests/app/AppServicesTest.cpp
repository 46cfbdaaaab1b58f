// The run's services and sound: a windowed run plays through SDL's default audio device; headless
// runs and screenshots stay silent without asking for one.
#include "AppServices.h"

#include "audio/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace Orv::Wardhopper::App {
namespace {

namespace fs = std::filesystem;

class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL's dummy driver opens without sound hardware, and it has to be chosen before a test
        // constructs its services.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running side by side from sharing one settings file.
        options.settingsPath
            = (fs::path(::testing::TempDir()) / ("services_" + std::to_string(::getpid()) + ".db")).string();
    }
    void TearDown() override
    {
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        // With an error code, remove reports failure instead of throwing out of the teardown.
        std::error_code ignored;
        fs::remove(options.settingsPath, ignored);
    }

    Options options;
};

TEST_F(AppServicesTest, AWindowedRunPlaysThroughSdl)
{
    AppServices services(options, true);
    // The pointer cast yields null for another audio type, so the assertion must precede the
    // dereference.
    auto* audio = dynamic_cast<Kiln::SdlAudio*>(&services.Context().Audio());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsOpen()) << audio->Describe();
}

TEST_F(AppServicesTest, HeadlessRunsAndScreenshotsAreSilent)
{
    {
        // The inner scope destroys these services before the next ones use the same settings path.
        AppServices headless(options, false);
        EXPECT_NE(dynamic_cast<Kiln::NullAudio*>(&headless.Context().Audio()), nullptr);
    }
    // The flag below stays true, so only this path separates the case from the windowed run.
    options.screenshotPath = "shot.png";
    AppServices screenshot(options, true);
    EXPECT_NE(dynamic_cast<Kiln::NullAudio*>(&screenshot.Context().Audio()), nullptr);
}

} // namespace
} // namespace Orv::Wardhopper::App
