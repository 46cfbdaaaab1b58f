/*
 * Gives each sound kind its enumerator's spelling, as a view of a string literal that stays valid
 * for the whole run.
 */
#include "shell/SoundKind.h"

namespace Orv::Wardhopper {

std::string_view ToString(SoundKind kind)
{
    switch (kind) {
    case SoundKind::PickUp:
        return "PickUp";
    case SoundKind::StackFull:
        return "StackFull";
    case SoundKind::Load:
        return "Load";
    case SoundKind::CoinLanding:
        return "CoinLanding";
    case SoundKind::Payment:
        return "Payment";
    case SoundKind::LevelUp:
        return "LevelUp";
    case SoundKind::Purchase:
        return "Purchase";
    case SoundKind::Door:
        return "Door";
    case SoundKind::ButtonTap:
        return "ButtonTap";
    }
    // Reached only by a value outside the enumerators, such as a cast 9 when ButtonTap is 8.
    return "Unknown";
}

} // namespace Orv::Wardhopper
