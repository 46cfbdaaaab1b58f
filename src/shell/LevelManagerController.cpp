/*
 * Finds the level manager of the kind set in the scene data among the components of its own
 * object, and publishes that kind to the whole context. Awake makes the choice and sets Current;
 * Initialize can later fill in the typed pointer alone.
 */
#include "shell/LevelManagerController.h"

#include "core/Context.h"
#include "log/Log.h"
#include "scene/GameObject.h"
#include "shell/SceneBasedLevelManager.h"
#include "shell/TemplateBasedLevelManager.h"

namespace Harrowmint {

namespace {
// The class-wide copy of the kind lives in the context, so each test starts from Templates.
struct ChosenBaseType {
    LevelManagerBaseType value = LevelManagerBaseType::Templates;
};
} // namespace

LevelManagerBaseType LevelManagerController::BaseType()
{
    return Kiln::Context::Current().Get<ChosenBaseType>().value;
}

void LevelManagerController::Awake()
{
    // Stored before the lookup, so BaseType reports this kind even when no manager is found.
    Kiln::Context::Current().Get<ChosenBaseType>().value = _baseType;

    Kiln::GameObject& object = Object();
    if (_baseType == LevelManagerBaseType::Scenes) {
        _sceneBasedLevelManager = object.GetComponent<Harrowmint::SceneBasedLevelManager>();
        // The other kind's pointer is cleared, so at most one typed pointer is set and Current is
        // that same component.
        _templateBasedLevelManager = nullptr;
        _current = _sceneBasedLevelManager;
    } else {
        _templateBasedLevelManager = object.GetComponent<Harrowmint::TemplateBasedLevelManager>();
        _sceneBasedLevelManager = nullptr;
        _current = _templateBasedLevelManager;
    }
    // Logging is all that happens here: Current stays null, and callers have to check it.
    if (!_current)
        Kiln::Log::Error("LevelManagerController on '" + object.Name() + "': no "
            + (_baseType == LevelManagerBaseType::Scenes ? "SceneBasedLevelManager" : "TemplateBasedLevelManager")
            + " on the same object; the scene must add the level manager of the kind it names");
}

void LevelManagerController::Initialize()
{
    if (_baseType == LevelManagerBaseType::Scenes) {
        // Only an empty pointer is looked up again. If the manager was added after Awake, the
        // typed getter finds it from here on while Current still returns null.
        if (!_sceneBasedLevelManager)
            _sceneBasedLevelManager = Object().GetComponent<Harrowmint::SceneBasedLevelManager>();
    } else {
        if (!_templateBasedLevelManager)
            _templateBasedLevelManager = Object().GetComponent<Harrowmint::TemplateBasedLevelManager>();
    }
}

} // namespace Harrowmint
