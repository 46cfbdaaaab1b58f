#include "city/GameScene.h"

#include "city/CityLayoutLoader.h"
#include "city/CityLayoutSource.h"
#include "city/LevelTemplates.h"
#include "city/ShellScreens.h"
#include "core/Context.h"
#include "particles/ParticleEffect.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/LevelManagerController.h"
#include "shell/MainController.h"
#include "shell/TemplateBasedLevelHolder.h"
#include "shell/TemplateBasedLevelManager.h"

#include <string>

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

void BuildGameScene(Kiln::Scene& scene)
{
    // City layout hook: until the scene is built from the layout, it is at least read and checked
    // here, so a broken --city file ends the run with its error before anything is built.
    if (const std::string& cityPath = Kiln::Context::Current().Get<CityLayoutSource>().path; !cityPath.empty())
        static_cast<void>(LoadCityLayout(cityPath));

    // Above and behind the player's start, looking down the way the game's camera follows.
    Kiln::GameObject& camera = scene.CreateObject("Main Camera");
    const Kiln::Vector3 eye { 0.0f, 19.0f, -17.0f };
    camera.Transform().SetLocalPosition(eye);
    camera.Transform().SetLocalRotation(Kiln::Math::LookRotation(Kiln::Vector3 { 0.0f, 0.0f, 3.0f } - eye));
    camera.AddComponent<Kiln::Camera>().SetFieldOfView(50.0f);

    Kiln::GameObject& holder = scene.CreateObject("Level holder");
    auto& levelHolder = holder.AddComponent<Harrowmint::TemplateBasedLevelHolder>();

    Kiln::GameObject& levels = scene.CreateObject("Level manager");
    auto& templates = levels.AddComponent<Harrowmint::TemplateBasedLevelManager>();
    templates.SetLevelParent(&levelHolder);
    templates.SetTemplatesContainer(&LevelTemplates());
    auto& controller = levels.AddComponent<Harrowmint::LevelManagerController>();
    controller.SetBaseType(Harrowmint::LevelManagerBaseType::Templates);

    Kiln::GameObject& fireworks = scene.CreateObject("Fireworks");
    fireworks.Transform().SetLocalPosition({ 0.0f, 6.0f, 4.0f });
    auto& fireworksEffect = fireworks.AddComponent<Kiln::ParticleEffect>(FireworksDef());

    const ShellScreens screens = BuildShellScreens(scene);

    auto& main = scene.CreateObject("Main controller").AddComponent<Harrowmint::MainController>();
    main.SetSceneUI(screens.sceneUI);
    main.SetLevelManagerController(&controller);
    main.SetFireworksEffect(&fireworksEffect);
}

} // namespace Orv::Wardhopper
