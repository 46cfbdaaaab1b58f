#pragma once
// The level scenes of a scene-based game, in play order. A data asset the city fills and keeps.
#include <string>
#include <vector>

namespace Harrowmint {

struct SceneReference {
    std::string path; // where the scene's data lives, for the developer's eyes
    std::string name; // what the debug switch matches against
    int buildIndex = -1; // the index the scene is registered under with the scene manager
};

struct ScenesContainer {
    bool isDebug = false; // play the scene named debugLevelName whatever the stored index says
    std::string debugLevelName;
    std::vector<SceneReference> levels;
};

} // namespace Harrowmint
