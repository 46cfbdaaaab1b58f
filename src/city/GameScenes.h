#pragma once
// The scenes the game ships with, by build index. The application registers them and loads 0.
//   0  "Boot": moves on to the game scene at once.
//   1  "Game": the city, the shell's screens and the level flow.
// Level scenes, for a scene-based level manager, would follow from 2.
namespace Kiln {
class SceneManager;
}

namespace Orv::Wardhopper {

inline constexpr int BootSceneBuildIndex = 0;
inline constexpr int GameSceneBuildIndex = 1;

void RegisterGameScenes(Kiln::SceneManager& scenes);

} // namespace Orv::Wardhopper
