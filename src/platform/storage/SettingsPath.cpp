/*
 * Copies SDL's C string into a std::string with the file name added, then frees SDL's buffer.
 */
#include "storage/SettingsPath.h"

#include "storage/SqliteSettingsStore.h"

#include <SDL.h>

namespace Kiln {

std::string DefaultSettingsPath(const std::string& organisation, const std::string& application)
{
    char* directory = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!directory)
        throw SettingsStoreError(
            std::string("Cannot find the data directory for the settings store: ") + SDL_GetError());
    // SDL ends the directory with a separator, so none is added.
    std::string path = std::string(directory) + "settings.db";
    SDL_free(directory);
    return path;
}

} // namespace Kiln
