#include "city/BootScene.h"

#include "scene/Scene.h"
#include "shell/Loader.h"
#include "shell/PersistentObject.h"
#include "shell/VibrationHandler.h"

namespace Orv::Wardhopper {

void BuildBootScene(Kiln::Scene& scene)
{
    scene.CreateObject("Loader").AddComponent<Harrowmint::Loader>();

    // The haptic handler is found here by the first request, so it never has to make itself.
    Kiln::GameObject& services = scene.CreateObject("Services");
    services.AddComponent<Harrowmint::PersistentObject>();
    scene.CreateObject("[Vibration Handler]", &services).AddComponent<VibrationHandler>();
}

} // namespace Orv::Wardhopper
