#pragma once
// Where the game keeps its stored settings when no path is given on the command line.
#include <string>

namespace Kiln {

// "settings.db" in the per-user data directory SDL names for this organisation and application
// (made if missing; also the right place on phones). Needs no SDL_Init. Throws
// SettingsStoreError when the platform gives no such directory.
std::string DefaultSettingsPath(const std::string& organisation, const std::string& application);

} // namespace Kiln
