#pragma once
// The stored-settings keys the game keeps its progress under, as the report, the invariant
// checks and a recording's head read them. All hold integers.
#include "storage/SettingsStore.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orv::Wardhopper::App {

inline constexpr std::string_view MoneyKey = "DataValue MoneyDataKey";
inline constexpr std::string_view HospitalLevelKey = "HospitalLevel";
inline constexpr std::string_view HospitalCountKey = "CurrentPatientsAmount";
// In the order the report lists them.
inline constexpr std::array<std::string_view, 4> UpgradeKeys { "CharacterSpeedLevel", "CharacterCapacityLevel",
    "AmbulanceSpeedLevel", "AmbulanceCapacityLevel" };

// A district's "bought" key: its scene object's name, then "_PurchaseKey".
std::string PurchaseKey(std::string_view district);

// Every key of the game's progress and preferences, the districts' purchase keys last.
std::vector<std::string> ProgressKeys(std::span<const std::string> districts);

// The keys of `keys` that the store holds, with their values, in the order given.
std::vector<std::pair<std::string, int>> ReadStoredValues(
    const Kiln::ISettingsStore& settings, std::span<const std::string> keys);

} // namespace Orv::Wardhopper::App
