#include "city/GameScene.h"

#include "city/CityAssets.h"
#include "city/LevelFlow.h"
#include "city/layout/CityLayoutLoader.h"
#include "city/layout/CityLayoutSource.h"
#include "core/Context.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"

#include <stdexcept>
#include <string>

namespace Orv::Wardhopper {

void BuildGameScene(Kiln::Scene& scene)
{
    // The layout is read and checked whole before anything is built, so a broken file ends the
    // run with the entry that is wrong and leaves no half-built city behind.
    const std::string& cityPath = Kiln::Context::Current().Get<CityLayoutSource>().path;
    if (cityPath.empty())
        throw std::runtime_error("no city layout file was given to the game scene");
    CityLayout layout = LoadCityLayout(cityPath);

    // Above and behind the player's start, looking down the way the game's camera follows.
    Kiln::GameObject& cameraObject = scene.CreateObject("Main Camera");
    const Kiln::Vector3 eye { 0.0f, 19.0f, -17.0f };
    cameraObject.Transform().SetLocalPosition(eye);
    cameraObject.Transform().SetLocalRotation(Kiln::Math::LookRotation(Kiln::Vector3 { 0.0f, 0.0f, 3.0f } - eye));
    Kiln::Camera& camera = cameraObject.AddComponent<Kiln::Camera>();
    camera.SetFieldOfView(56.0f);

    // The play screen under the shell's windows: the joystick and the markers of play.
    Kiln::Canvas& hud = scene.CreateObject("Play screen").AddComponent<Kiln::Canvas>();
    hud.SetSortOrder(5);

    auto& assets
        = scene.CreateObject("City assets").AddComponent<CityAssets>(std::move(layout), CityScreen { &camera, &hud });
    LevelFlowSetup setup;
    setup.templates = &assets.Levels();
    // The city is built when the level loads, after this: it finds the fireworks in its assets.
    assets.SetFireworks(BuildLevelFlow(scene, setup).fireworks);
}

} // namespace Orv::Wardhopper
