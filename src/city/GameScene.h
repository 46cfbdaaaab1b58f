#pragma once
// Build index 1: the game scene. The camera, the level holder with the level manager, the
// fireworks, the shell's screens and the MainController that runs the level flow.
namespace Kiln {
class Scene;
}

namespace Orv::Wardhopper {

void BuildGameScene(Kiln::Scene& scene);

} // namespace Orv::Wardhopper
