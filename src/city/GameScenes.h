#pragma once
// The scenes the game ships with, by build index. The application registers them and loads 0.
namespace Kiln {
class SceneManager;
}

namespace Orv::Wardhopper {

// Build index 0: the city (for now a lit ground and a box under a perspective camera).
void RegisterGameScenes(Kiln::SceneManager& scenes);

} // namespace Orv::Wardhopper
