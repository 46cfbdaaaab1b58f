/*
 * Passes the engine's Start call on as the level's loaded event.
 */
#include "shell/Level.h"

namespace Harrowmint {

void Level::Start()
{
    OnLevelLoaded.Raise();
}

} // namespace Harrowmint
