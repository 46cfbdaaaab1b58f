#include "city/GameScene.h"

#include "city/CityLayoutLoader.h"
#include "city/CityLayoutSource.h"
#include "city/LevelFlow.h"
#include "core/Context.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <string>

namespace Orv::Wardhopper {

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

    BuildLevelFlow(scene);
}

} // namespace Orv::Wardhopper
