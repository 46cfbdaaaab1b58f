#pragma once
// The level flow of the game scene: the level holder and the level manager of the chosen kind
// with its controller, the fireworks, the shell's screens and the MainController that runs them.
// The game scene builds it with the game's level templates; tests build it around levels of
// their own.
#include "city/screens/ShellScreens.h"
#include "shell/LevelManagerController.h"

namespace Kiln {
class GameObject;
class ParticleEffect;
class Scene;
} // namespace Kiln

namespace Harrowmint {
class LevelManagerBase;
class MainController;
class TemplateBasedLevelHolder;
struct ScenesContainer;
struct TemplatesContainer;
} // namespace Harrowmint

namespace Orv::Wardhopper {

struct LevelFlowSetup {
    Harrowmint::LevelManagerBaseType kind = Harrowmint::LevelManagerBaseType::Templates;
    // Levels of a template-based manager (the game's come from CityAssets).
    const Harrowmint::TemplatesContainer* templates = nullptr;
    // Level scenes of a scene-based manager. Both containers must outlive the scene.
    const Harrowmint::ScenesContainer* scenes = nullptr;
};

struct LevelManagerParts {
    Kiln::GameObject* object = nullptr;
    // Only for a template-based manager: levels are made under it.
    Harrowmint::TemplateBasedLevelHolder* holder = nullptr;
    // The one manager on the object, of the kind the controller names.
    Harrowmint::LevelManagerBase* manager = nullptr;
    Harrowmint::LevelManagerController* controller = nullptr;
};

struct LevelFlowParts {
    LevelManagerParts levels;
    // Hidden whenever a level loads; a city moves them over its hospital and plays them at each
    // hospital level-up (HospitalFireworks).
    Kiln::ParticleEffect* fireworks = nullptr;
    ShellScreens screens;
    Harrowmint::MainController* main = nullptr;
};

// The level manager object: exactly the manager of the setup's kind, and its controller.
LevelManagerParts BuildLevelManager(Kiln::Scene& scene, const LevelFlowSetup& setup = {});

LevelFlowParts BuildLevelFlow(Kiln::Scene& scene, const LevelFlowSetup& setup = {});

} // namespace Orv::Wardhopper
