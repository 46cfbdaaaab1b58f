/*
 * Turns a level index into a live level: it picks the template, copies it into the scene and
 * remembers the copy as current. The level is not ready when LoadLevel returns, so it is parked in
 * _waiting with its subscription. When the level reports in, the handler takes it off that list
 * and raises the manager's own event. A load that ends in a logged error raises no event.
 */
#include "shell/TemplateBasedLevelManager.h"

#include "log/Log.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/Level.h"
#include "shell/Statistics.h"
#include "shell/TemplateBasedLevelHolder.h"
#include "shell/TemplatesContainer.h"

#include <algorithm>
#include <string>

namespace Harrowmint {

void TemplateBasedLevelManager::LoadLevel()
{
    LoadLevel(Statistics::CurrentLevelIndex());
}

void TemplateBasedLevelManager::LoadLevel(int id)
{
    _currentLevelIndex = id;
    // Debug mode does not use the list, so an empty one stops the load only when isDebug is off.
    if (!_templatesContainer || (!_templatesContainer->isDebug && _templatesContainer->levels.empty())) {
        Kiln::Log::Error("TemplateBasedLevelManager: no level templates to load");
        return;
    }

    const Kiln::Template* level = nullptr;
    if (_templatesContainer->isDebug) {
        level = &_templatesContainer->debugLevel;
    } else {
        const int count = static_cast<int>(_templatesContainer->levels.size());
        // With 5 templates an index of 7 becomes 4. The empty list was turned away above, so count
        // is at least 1 here.
        if (_currentLevelIndex >= count)
            _currentLevelIndex = count - 1;
        // A negative index can only come from a damaged store; the first level is the safe one.
        if (_currentLevelIndex < 0)
            _currentLevelIndex = 0;
        level = &_templatesContainer->levels[static_cast<std::size_t>(_currentLevelIndex)];
    }

    Kiln::GameObject* parent = _levelParent ? &_levelParent->Object() : nullptr;
    Kiln::Scene& scene = parent ? parent->OwnerScene() : Object().OwnerScene();
    const Kiln::Vector3 position = parent ? parent->Transform().Position() : Kiln::Vector3 { 0.0f };
    const Kiln::Quaternion rotation = parent ? parent->Transform().Rotation() : Kiln::Math::Identity();
    Kiln::GameObject& root = scene.Instantiate(*level, position, rotation, parent);

    Level* made = root.GetComponent<Level>();
    _currentLevel = made;
    if (!made) {
        Kiln::Log::Error("TemplateBasedLevelManager: level template '" + level->name + "' has no Level component");
        return;
    }
    // The level raises on its own first frame, which comes after this call returns.
    Kiln::HandlerId subscription = made->OnLevelLoaded.Subscribe([this, made] { Level_OnLevelLoaded(*made); });
    _waiting.emplace_back(made, subscription);
}

void TemplateBasedLevelManager::Level_OnLevelLoaded(Level& level)
{
    // Several levels can wait at once, so the entry is found by the level's address.
    auto it = std::find_if(_waiting.begin(), _waiting.end(), [&](const auto& entry) { return entry.first == &level; });
    if (it == _waiting.end())
        return;
    // The id lives in the entry, so it must be read before the erase.
    level.OnLevelLoaded.Unsubscribe(it->second);
    _waiting.erase(it);
    NotifyOnLevelLoaded();
}

int TemplateBasedLevelManager::LevelCount() const
{
    return _templatesContainer ? static_cast<int>(_templatesContainer->levels.size()) : 0;
}

} // namespace Harrowmint
