#pragma once
// LevelManagerController: names which kind of level manager the scene uses and finds that one on
// its own scene object. The scene's builder adds the manager; the controller neither adds nor
// destroys components, and a manager of the other kind, if any, is left alone and unused.
#include "scene/Component.h"

namespace Harrowmint {

class LevelManagerBase;
class SceneBasedLevelManager;
class TemplateBasedLevelManager;

enum class LevelManagerBaseType : int { Templates = 0, Scenes = 1 };

class LevelManagerController : public Kiln::Component {
public:
    // The kind chosen by the last controller that woke; Templates before any did. Process-wide.
    static LevelManagerBaseType BaseType();

    // Copies the kind into BaseType and takes the manager of that kind on the same object as
    // Current; with none there, logs an error and Current stays null.
    void Awake() override;
    // Refills the field of the chosen kind from the scene object when it is empty; Current stays.
    void Initialize();

    LevelManagerBase* Current() const { return _current; }
    Harrowmint::SceneBasedLevelManager* SceneBasedLevelManager() const { return _sceneBasedLevelManager; }
    Harrowmint::TemplateBasedLevelManager* TemplateBasedLevelManager() const { return _templateBasedLevelManager; }

    // Scene data; read on creation.
    void SetBaseType(LevelManagerBaseType type) { _baseType = type; }

private:
    LevelManagerBaseType _baseType = LevelManagerBaseType::Templates;
    Harrowmint::TemplateBasedLevelManager* _templateBasedLevelManager = nullptr;
    Harrowmint::SceneBasedLevelManager* _sceneBasedLevelManager = nullptr;
    LevelManagerBase* _current = nullptr;
};

} // namespace Harrowmint
