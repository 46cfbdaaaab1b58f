#pragma once
#include <cstdint>

namespace Kiln {

// The keys the game listens to. Back is the phone's Back key, and Escape on a desktop: both ask to
// close whatever is open.
enum class Key : std::uint8_t { Back, Count };

} // namespace Kiln
