#pragma once
// Level progress in stored settings. Every write stores the value and flushes at once, so a level
// number survives the app being killed right after it changed.
#include <string_view>

namespace Harrowmint {

class Statistics {
public:
    static constexpr std::string_view CurrentLevelNumberKey = "CurrentLevelNumber";
    static constexpr std::string_view PlayerLevelKey = "Level";
    static constexpr std::string_view AllLevelsCompletedKey = "AllLevelsCompleted";

    // Index of the level to load; 0 when never stored. The two numbers are read into their ranges
    // (an index from 0, a level from 1) with a warning naming the key, and stored so: only a
    // damaged store holds one outside.
    static int CurrentLevelIndex();
    static void SetCurrentLevelIndex(int value);

    // The player's level number as shown to the player; 1 when never stored.
    static int PlayerLevel();
    static void SetPlayerLevel(int value);

    // Whether the level list has been run through once; true exactly when the stored value is 1.
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
};

} // namespace Harrowmint
