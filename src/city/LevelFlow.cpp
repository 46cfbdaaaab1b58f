/*
 * Builds the objects that run the levels and wires them by pointer. The level manager comes first,
 * then the fireworks and the shell's screens, and last the MainController, which is handed
 * pointers from all three and so needs them to exist. Only one kind of manager is made per call,
 * and its controller is told that same kind.
 */
#include "city/LevelFlow.h"

#include "particles/ParticleEffect.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/MainController.h"
#include "shell/SceneBasedLevelManager.h"
#include "shell/TemplateBasedLevelHolder.h"
#include "shell/TemplateBasedLevelManager.h"

namespace Orv::Wardhopper {
namespace {

Kiln::ParticleEffectDef FireworksDef()
{
    Kiln::ParticleEffectDef def;
    def.emitRate = 0.0f;
    def.burstCount = 90;
    def.duration = 1.2f;
    def.looping = true;
    def.lifetime = 1.4f;
    def.startSpeed = 7.0f;
    def.startSpeedSpread = 2.5f;
    def.shape = Kiln::ParticleShape::Sphere;
    def.radius = 0.3f;
    def.gravity = { 0.0f, -6.0f, 0.0f };
    def.startSize = 0.35f;
    def.endSize = 0.05f;
    def.startColor = { 1.0f, 0.82f, 0.25f, 1.0f };
    def.endColor = { 1.0f, 0.35f, 0.45f, 0.0f };
    def.maxParticles = 128;
    return def;
}

} // namespace

LevelManagerParts BuildLevelManager(Kiln::Scene& scene, const LevelFlowSetup& setup)
{
    LevelManagerParts parts;
    if (setup.kind == Harrowmint::LevelManagerBaseType::Templates) {
        parts.holder = &scene.CreateObject("Level holder").AddComponent<Harrowmint::TemplateBasedLevelHolder>();
        parts.object = &scene.CreateObject("Level manager");
        auto& templates = parts.object->AddComponent<Harrowmint::TemplateBasedLevelManager>();
        templates.SetLevelParent(parts.holder);
        templates.SetTemplatesContainer(setup.templates);
        parts.manager = &templates;
    } else {
        // Any kind other than Templates lands here, and parts.holder stays null.
        parts.object = &scene.CreateObject("Level manager");
        auto& scenes = parts.object->AddComponent<Harrowmint::SceneBasedLevelManager>();
        scenes.SetScenesContainer(setup.scenes);
        parts.manager = &scenes;
    }
    parts.controller = &parts.object->AddComponent<Harrowmint::LevelManagerController>();
    // Has to name the kind of manager added above, so both are taken from setup.kind.
    parts.controller->SetBaseType(setup.kind);
    return parts;
}

LevelFlowParts BuildLevelFlow(Kiln::Scene& scene, const LevelFlowSetup& setup)
{
    LevelFlowParts parts;
    parts.levels = BuildLevelManager(scene, setup);

    Kiln::GameObject& fireworks = scene.CreateObject("Fireworks");
    fireworks.Transform().SetLocalPosition({ 0.0f, 6.0f, 4.0f });
    parts.fireworks = &fireworks.AddComponent<Kiln::ParticleEffect>(FireworksDef());

    parts.screens = BuildShellScreens(scene);

    parts.main = &scene.CreateObject("Main controller").AddComponent<Harrowmint::MainController>();
    parts.main->SetSceneUI(parts.screens.sceneUI);
    parts.main->SetLevelManagerController(parts.levels.controller);
    parts.main->SetFireworksEffect(parts.fireworks);
    return parts;
}

} // namespace Orv::Wardhopper
