#pragma once
// Haptics through SDL: each preset is a short rumble on the first attached game controller.
// Without SDL's game-controller subsystem, or without a controller that rumbles, Play does
// nothing; it never fails and never logs per pulse.
#include "haptics/Haptics.h"

#include <cstdint>

struct _SDL_GameController;

namespace Kiln {

class SdlHaptics final : public IHaptics {
public:
    // Strength (0..65535) of the two motors and the pulse length of one preset.
    struct Pulse {
        std::uint16_t lowFrequency = 0;
        std::uint16_t highFrequency = 0;
        std::uint32_t milliseconds = 0;
    };
    static Pulse PulseFor(HapticPreset preset);

    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPreset preset) override;

    // Whether the last Play found a controller to rumble.
    bool HasController() const { return _controller != nullptr; }

private:
    // The open controller, reopened after unplugging; null when there is none.
    _SDL_GameController* Controller();

    _SDL_GameController* _controller = nullptr;
};

} // namespace Kiln
