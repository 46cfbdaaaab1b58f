#pragma once
// A template ("prefab") is a builder function: it makes an object tree in a scene and returns its
// root. Building one is "copying the template"; the root remembers which template made it.
#include <functional>
#include <string>

namespace Kiln {

class GameObject;
class Scene;

struct Template {
    std::string name;
    // Builds the tree under `parent` (nullptr: a root of the scene) and returns the root.
    std::function<GameObject&(Scene& scene, GameObject* parent)> build;
};

} // namespace Kiln
