#include "city/GameScene.h"

#include "city/LevelFlow.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {

void BuildGameScene(Kiln::Scene& scene)
{
    // Above and behind the player's start, looking down the way the game's camera follows.
    Kiln::GameObject& camera = scene.CreateObject("Main Camera");
    const Kiln::Vector3 eye { 0.0f, 19.0f, -17.0f };
    camera.Transform().SetLocalPosition(eye);
    camera.Transform().SetLocalRotation(Kiln::Math::LookRotation(Kiln::Vector3 { 0.0f, 0.0f, 3.0f } - eye));
    camera.AddComponent<Kiln::Camera>().SetFieldOfView(50.0f);

    BuildLevelFlow(scene);
}

} // namespace Orv::Wardhopper
