#include "shell/LevelManagerController.h"

#include "core/Context.h"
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
    Kiln::Context::Current().Get<ChosenBaseType>().value = _baseType;

    Kiln::GameObject& object = Object();
    auto* templates = object.GetComponent<Harrowmint::TemplateBasedLevelManager>();
    auto* scenes = object.GetComponent<Harrowmint::SceneBasedLevelManager>();

    if (_baseType == LevelManagerBaseType::Scenes) {
        if (!scenes)
            scenes = &object.AddComponent<Harrowmint::SceneBasedLevelManager>();
        _current = scenes;
        _sceneBasedLevelManager = scenes;
        if (templates)
            object.DestroyComponent(*templates);
        _templateBasedLevelManager = nullptr;
    } else {
        if (!templates)
            templates = &object.AddComponent<Harrowmint::TemplateBasedLevelManager>();
        _current = templates;
        _templateBasedLevelManager = templates;
        if (scenes)
            object.DestroyComponent(*scenes);
        _sceneBasedLevelManager = nullptr;
    }
}

void LevelManagerController::Initialize()
{
    if (_baseType == LevelManagerBaseType::Scenes) {
        if (!_sceneBasedLevelManager)
            _sceneBasedLevelManager = Object().GetComponent<Harrowmint::SceneBasedLevelManager>();
    } else {
        if (!_templateBasedLevelManager)
            _templateBasedLevelManager = Object().GetComponent<Harrowmint::TemplateBasedLevelManager>();
    }
}

} // namespace Harrowmint
