/*
 * Points XDG_DATA_HOME at a temporary directory, asks for the default path, and checks that it is
 * settings.db under the two given names and that the call has made the folder.
 */
#include "storage/SettingsPath.h"

#include "StoreFixture.h"
#include "support/WebSkip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace StorageTest;

TEST(SettingsPath, LivesInThePerUserDataDirectory)
{
    WH_SKIP_ON_WEB("SDL's browser build keeps the per-user folder at /libsdl (the page's IndexedDB), not under HOME");
    TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);

    const std::string path = Kiln::DefaultSettingsPath("Orv", "Wardhopper");

    // Put back before the checks, so that later tests in the process see the old environment
    // whatever the checks find.
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(fs::path(path), home.Path() / "Orv" / "Wardhopper" / "settings.db");
    EXPECT_TRUE(fs::is_directory(home.Path() / "Orv" / "Wardhopper"));
}

} // namespace
