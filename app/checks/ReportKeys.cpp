/*
 * Builds the list of settings keys that hold progress and reads the ones a store contains.
 * District names pass through PurchaseKey on their way into the list, and ReadStoredValues accepts
 * that list or any other.
 */
#include "checks/ReportKeys.h"

namespace Orv::Wardhopper::App {

std::string PurchaseKey(std::string_view district)
{
    return std::string(district) + "_PurchaseKey";
}

std::vector<std::string> ProgressKeys(std::span<const std::string> districts)
{
    std::vector<std::string> keys { std::string(MoneyKey), std::string(HospitalLevelKey),
        std::string(HospitalCountKey) };
    for (std::string_view key : UpgradeKeys)
        keys.emplace_back(key);
    for (const char* key : { "IsTutorialComplete", "Vibration", "CurrentLevelNumber", "Level", "AllLevelsCompleted" })
        keys.emplace_back(key);
    for (const std::string& district : districts)
        keys.push_back(PurchaseKey(district));
    return keys;
}

std::vector<std::pair<std::string, int>> ReadStoredValues(
    const Kiln::ISettingsStore& settings, std::span<const std::string> keys)
{
    std::vector<std::pair<std::string, int>> values;
    // Absent keys are left out, so a caller can tell a stored 0 from a value that was never saved.
    for (const std::string& key : keys)
        if (settings.HasKey(key))
            values.emplace_back(key, settings.GetInt(key));
    return values;
}

} // namespace Orv::Wardhopper::App
