#pragma once
#include <cstdint>

namespace Orv::Wardhopper {

// The haptic kinds the game asks for. The numeric order is also their importance within a frame:
// when several are asked for in one frame only the highest is played.
enum class MyHapticTypes : std::int32_t {
    LightImpact = 0,
    Selection = 1,
    Failure = 2,
};

} // namespace Orv::Wardhopper
