#include "city/GameScenes.h"

#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

namespace Orv::Wardhopper {
namespace {

void BuildCity(Kiln::Scene& scene)
{
    Kiln::GameObject& ground = scene.CreateObject("Ground");
    ground.Transform().SetLocalScale({60.0f, 1.0f, 60.0f});
    auto& groundMesh = ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, Kiln::Color{0.42f, 0.62f, 0.36f, 1.0f});
    groundMesh.SetCastShadows(false);

    Kiln::GameObject& box = scene.CreateObject("Box");
    box.Transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    box.Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, 30.0f, 0.0f));
    box.Transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    box.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, Kiln::Color{0.93f, 0.45f, 0.2f, 1.0f});

    // Above and behind, looking down at the box the way the game's camera looks at the paramedic.
    Kiln::GameObject& camera = scene.CreateObject("Main Camera");
    const Kiln::Vector3 eye{0.0f, 11.0f, -12.0f};
    camera.Transform().SetLocalPosition(eye);
    camera.Transform().SetLocalRotation(Kiln::Math::LookRotation(Kiln::Vector3{0.0f, 1.0f, 0.0f} - eye));
    camera.AddComponent<Kiln::Camera>().SetFieldOfView(50.0f);
}

} // namespace

void RegisterGameScenes(Kiln::SceneManager& scenes) { scenes.Register(0, "City", BuildCity); }

} // namespace Orv::Wardhopper
