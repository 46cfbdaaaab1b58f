#include "shell/PersistentObject.h"

#include "scene/GameObject.h"

namespace Harrowmint {

void PersistentObject::Awake()
{
    // Only whole trees can move between scenes; a marker put on a child keeps its root, and so
    // itself, alive.
    Kiln::GameObject* root = &Object();
    while (root->Parent())
        root = root->Parent();
    root->DontDestroyOnLoad();
}

} // namespace Harrowmint
