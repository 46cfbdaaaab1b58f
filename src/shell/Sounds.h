#pragma once
// The one entry point for the game's sounds. Honours the player's sound switch; the sound itself
// is mixed by the audio service of the current context (silent without a device).
#include "shell/SoundKind.h"

namespace Orv::Wardhopper {

class Sounds {
public:
    Sounds() = delete;

    // Reads the sound switch from stored settings on every call: off, nothing happens. On, the
    // sound starts, unless the same kind already started in this frame.
    static void Play(SoundKind kind);
};

} // namespace Orv::Wardhopper
