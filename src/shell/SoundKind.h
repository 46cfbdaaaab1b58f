#pragma once
// The sounds the game makes, one per kind of moment in play.
#include <array>
#include <cstdint>
#include <string_view>

namespace Orv::Wardhopper {

enum class SoundKind : std::int32_t {
    PickUp, // a patient lands on the paramedic's stack
    StackFull, // that patient filled the stack
    Load, // the whole stack has gone into the ambulance
    CoinLanding, // a flying coin reaches the money counter
    Payment, // money is credited
    LevelUp, // the hospital goes up a level
    Purchase, // money is spent on an upgrade or a district
    Door, // the ambulance's back doors swing open or shut
    ButtonTap, // a button accepts a tap
};

inline constexpr std::array<SoundKind, 9> AllSoundKinds { SoundKind::PickUp, SoundKind::StackFull, SoundKind::Load,
    SoundKind::CoinLanding, SoundKind::Payment, SoundKind::LevelUp, SoundKind::Purchase, SoundKind::Door,
    SoundKind::ButtonTap };

std::string_view ToString(SoundKind kind);

} // namespace Orv::Wardhopper
