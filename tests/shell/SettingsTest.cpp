/*
 * Checks how the stored vibration value is read as on or off, and what the switch writes back,
 * against the fixture's in-memory settings.
 */
#include "shell/Settings.h"

#include "support/EngineFixture.h"

#include <optional>

namespace Harrowmint {
namespace {

using SettingsTest = Kiln::Testing::EngineFixture;

TEST_F(SettingsTest, VibrationIsOnOnlyForAStoredOneOrNothingStored)
{
    struct Case {
        std::optional<int> stored;
        bool enabled;
    };
    for (const Case& c :
        { Case { std::nullopt, true }, Case { 1, true }, Case { 0, false }, Case { 2, false }, Case { -1, false } }) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // The cases share one store, so absence is made by deleting the key, whatever an earlier
        // case left there.
        if (c.stored)
            settings.SetInt(Settings::Vibration, *c.stored);
        else
            settings.DeleteKey(Settings::Vibration);
        EXPECT_EQ(Settings::VibrationEnabled(), c.enabled);
    }
}

TEST_F(SettingsTest, SwitchingVibrationStoresOneOrZero)
{
    Settings::SetVibrationEnabled(false);
    // The fallback -1 is neither stored value, so a write that never happened cannot pass for a 0.
    EXPECT_EQ(settings.GetInt("Vibration", -1), 0);
    EXPECT_FALSE(Settings::VibrationEnabled());
    Settings::SetVibrationEnabled(true);
    EXPECT_EQ(settings.GetInt("Vibration", -1), 1);
    EXPECT_TRUE(Settings::VibrationEnabled());
}

} // namespace
} // namespace Harrowmint
