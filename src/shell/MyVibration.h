#pragma once
// The one entry point for haptic pulses. Honours the player's vibration switch; the pulse itself
// is played by VibrationHandler after the frame's updates, at most one per frame.
#include "shell/MyHapticTypes.h"

namespace Orv::Wardhopper {

class MyVibration {
public:
    MyVibration() = delete;

    // Reads the vibration switch from stored settings on every call. Off: nothing at all happens
    // (no handler is made, nothing is queued). On: the request joins this frame's requests.
    static void Haptic(MyHapticTypes hapticType);
};

} // namespace Orv::Wardhopper
