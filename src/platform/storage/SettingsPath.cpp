#include "storage/SettingsPath.h"

#include "storage/SqliteSettingsStore.h"

#include <SDL.h>

namespace Kiln {

std::string DefaultSettingsPath()
{
    char* directory = SDL_GetPrefPath("Orv", "Wardhopper");
    if (!directory)
        throw SettingsStoreError(
            std::string("Cannot find the data directory for the settings store: ") + SDL_GetError());
    std::string path = std::string(directory) + "settings.db";
    SDL_free(directory);
    return path;
}

} // namespace Kiln
