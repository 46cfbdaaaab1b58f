#pragma once
// Who the game is to the platform: the window's title, the size it opens at, and the names SDL
// builds the per-user data directory from (~/.local/share/<organisation>/<application>/ on
// Linux). The engine takes each of these as a parameter and knows none of them.
//
// Renaming the organisation or the application moves the data directory: players would start
// with fresh progress. Change them only together with a move of the old files.
namespace Orv::Wardhopper::App::GameIdentity {

inline constexpr const char* Title = "Wardhopper";
// A portrait phone screen, in pixels; also the headless screen, so layouts match the window's.
inline constexpr int DefaultWidth = 540;
inline constexpr int DefaultHeight = 960;
inline constexpr const char* Organisation = "Orv";
inline constexpr const char* Application = "Wardhopper";

} // namespace Orv::Wardhopper::App::GameIdentity
