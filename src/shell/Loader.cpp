/*
 * Requests the game scene from Start and keeps no state of its own.
 */
#include "shell/Loader.h"

#include "core/Engine.h"
#include "scene/SceneManager.h"

namespace Harrowmint {

void Loader::Start()
{
    Engine().Scenes().LoadScene(GameSceneBuildIndex);
}

} // namespace Harrowmint
