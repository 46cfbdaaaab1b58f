#pragma once
// Player-facing switches of the application, kept in stored settings so they survive restarts.
// Every read goes to the store, so a change made anywhere is seen at once.
#include <string_view>

namespace Harrowmint {

class Settings {
public:
    Settings() = delete;

    // Stored-settings key of the vibration switch: 1 means on, anything else off.
    static constexpr std::string_view Vibration = "Vibration";

    // On when the stored integer is exactly 1; a player who never touched the switch has it on.
    static bool VibrationEnabled();
    // Stores 1 for on and 0 for off; durable when the call returns.
    static void SetVibrationEnabled(bool enabled);

    // Stored-settings key of the sound switch, read like the vibration switch: 1 (or never set)
    // means on, anything else off.
    static constexpr std::string_view Sound = "Sound";
    static bool SoundEnabled();
    static void SetSoundEnabled(bool enabled);
};

} // namespace Harrowmint
