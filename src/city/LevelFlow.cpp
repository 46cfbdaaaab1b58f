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

// One shell of the fireworks: a round burst of sparks that falls and fades. Looping, so a shell
// bursts again every `cycle` seconds until it is stopped; shells with different cycles burst out
// of step, which reads as a show rather than one pop.
Kiln::ParticleEffectDef ShellDef(Kiln::Color color, float cycle, int sparks)
{
    Kiln::ParticleEffectDef def;
    def.emitRate = 0.0f;
    def.burstCount = sparks;
    def.duration = cycle;
    def.looping = true;
    def.lifetime = 1.1f;
    def.startSpeed = 5.0f;
    def.startSpeedSpread = 1.5f;
    def.shape = Kiln::ParticleShape::Sphere;
    def.radius = 0.2f;
    def.gravity = { 0.0f, -4.0f, 0.0f };
    def.startSize = 0.45f;
    def.endSize = 0.08f;
    def.startColor = color;
    def.endColor = { color.r, color.g, color.b, 0.0f };
    // Two bursts can be in the air at once (a cycle is shorter than a spark's life).
    def.maxParticles = sparks * 2;
    return def;
}

// The fireworks: a gold shell in the middle and, beside and below it, a red and a green one
// bursting on their own beats. Play and Stop on the root reach the shells.
Kiln::ParticleEffect& BuildFireworks(Kiln::Scene& scene)
{
    Kiln::GameObject& root = scene.CreateObject("Fireworks");
    root.Transform().SetLocalPosition({ 0.0f, 8.0f, 0.0f });
    Kiln::ParticleEffect& fireworks
        = root.AddComponent<Kiln::ParticleEffect>(ShellDef({ 1.0f, 0.82f, 0.25f, 1.0f }, 0.8f, 60));
    struct Shell {
        const char* name;
        Kiln::Vector3 at; // metres from the root
        Kiln::Color color;
        float cycle; // seconds
    };
    for (const Shell& shell : { Shell { "Fireworks red", { -3.5f, -1.0f, 0.5f }, { 1.0f, 0.35f, 0.40f, 1.0f }, 0.95f },
             Shell { "Fireworks green", { 3.5f, -0.5f, -0.5f }, { 0.45f, 1.0f, 0.55f, 1.0f }, 1.1f } }) {
        Kiln::GameObject& object = scene.CreateObject(shell.name, &root);
        object.Transform().SetLocalPosition(shell.at);
        object.AddComponent<Kiln::ParticleEffect>(ShellDef(shell.color, shell.cycle, 45));
    }
    return fireworks;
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

    parts.fireworks = &BuildFireworks(scene);

    parts.screens = BuildShellScreens(scene);

    parts.main = &scene.CreateObject("Main controller").AddComponent<Harrowmint::MainController>();
    parts.main->SetSceneUI(parts.screens.sceneUI);
    parts.main->SetLevelManagerController(parts.levels.controller);
    parts.main->SetFireworksEffect(parts.fireworks);
    return parts;
}

} // namespace Orv::Wardhopper
