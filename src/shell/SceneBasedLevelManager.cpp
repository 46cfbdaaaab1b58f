#include "shell/SceneBasedLevelManager.h"

#include "core/Engine.h"
#include "log/Log.h"
#include "scene/SceneManager.h"
#include "shell/Level.h"
#include "shell/ScenesContainer.h"
#include "shell/Statistics.h"

#include <string>

namespace Harrowmint {

void SceneBasedLevelManager::LoadLevel()
{
    LoadLevel(Statistics::CurrentLevelIndex());
}

void SceneBasedLevelManager::LoadLevel(int id)
{
    _currentLevelIndex = id;
    _currentLevelScene = nullptr;
    if (!_scenesContainer || _scenesContainer->levels.empty()) {
        Kiln::Log::Error("SceneBasedLevelManager: no level scenes to load");
        return;
    }

    const SceneReference* chosen = nullptr;
    if (_scenesContainer->isDebug) {
        for (const SceneReference& scene : _scenesContainer->levels)
            if (scene.name == _scenesContainer->debugLevelName) {
                chosen = &scene;
                break;
            }
        if (!chosen) {
            Kiln::Log::Error("SceneBasedLevelManager: no level scene named '" + _scenesContainer->debugLevelName + "'");
            return;
        }
    } else {
        // An index past the list (a stored number from a longer list, or a damaged store) would
        // leave the player with no level at all; play the last one, as the template manager does.
        const int count = static_cast<int>(_scenesContainer->levels.size());
        if (_currentLevelIndex >= count)
            _currentLevelIndex = count - 1;
        if (_currentLevelIndex < 0)
            _currentLevelIndex = 0;
        chosen = &_scenesContainer->levels[static_cast<std::size_t>(_currentLevelIndex)];
    }

    Kiln::SceneManager& scenes = Engine().Scenes();
    if (!scenes.HasScene(chosen->buildIndex)) {
        Kiln::Log::Error("SceneBasedLevelManager: level scene '" + chosen->name + "' has no scene at build index "
            + std::to_string(chosen->buildIndex));
        return;
    }
    _currentLevelScene = chosen;
    Kiln::AsyncOperation& operation = scenes.LoadSceneAsync(chosen->buildIndex);
    operation.Completed.Subscribe([this, &operation] { SceneLoaded(operation); });
}

void SceneBasedLevelManager::SceneLoaded(Kiln::AsyncOperation& operation)
{
    // Only the scene just loaded counts: an earlier level scene is still loaded beside it, and its
    // Level must not stand in for a new scene that lacks one.
    Kiln::Scene* scene = operation.LoadedScene();
    Level* level = scene ? scene->FindObjectOfType<Level>() : nullptr;
    _currentLevel = level;
    if (!level) {
        Kiln::Log::Error("SceneBasedLevelManager: no Level component on the loaded scene '"
            + (scene ? scene->Name() : std::string("?")) + "'");
        return;
    }
    NotifyOnLevelLoaded();
}

int SceneBasedLevelManager::LevelCount() const
{
    return _scenesContainer ? static_cast<int>(_scenesContainer->levels.size()) : 0;
}

} // namespace Harrowmint
