/*
 * Registers the boot and game build functions with the scene manager under the build indices the
 * header fixes.
 */
#include "city/GameScenes.h"

#include "city/BootScene.h"
#include "city/GameScene.h"
#include "scene/SceneManager.h"

namespace Orv::Wardhopper {

void RegisterGameScenes(Kiln::SceneManager& scenes)
{
    scenes.Register(BootSceneBuildIndex, "Boot", BuildBootScene);
    scenes.Register(GameSceneBuildIndex, "Game", BuildGameScene);
}

} // namespace Orv::Wardhopper
