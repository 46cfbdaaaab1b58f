#pragma once
// SceneBasedLevelManager: loads the level's scene beside the game scene, additively and
// asynchronously. When the load completes the scene's Level becomes CurrentLevel and
// OnLevelLoaded is raised in that same frame (before the level's own first frame); a scene
// without a Level gets an error line and no OnLevelLoaded.
#include "shell/LevelManagerBase.h"

namespace Kiln {
class AsyncOperation;
}

namespace Harrowmint {

struct ScenesContainer;
struct SceneReference;

class SceneBasedLevelManager : public LevelManagerBase {
public:
    using LevelManagerBase::LoadLevel;
    void LoadLevel() override;
    void LoadLevel(int id) override;

    // Scene data.
    void SetScenesContainer(const ScenesContainer* container) { _scenesContainer = container; }

    // The level scene asked for by the last LoadLevel; none before the first or after a failure.
    const SceneReference* CurrentLevelScene() const { return _currentLevelScene; }

protected:
    int LevelCount() const override;

private:
    void SceneLoaded(Kiln::AsyncOperation& operation);

    const ScenesContainer* _scenesContainer = nullptr;
    const SceneReference* _currentLevelScene = nullptr;
};

} // namespace Harrowmint
