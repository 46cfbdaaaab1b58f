#pragma once
// PersistentObject: on creation, moves its scene object to the persistent scene so it survives
// every later scene load. Long-lived service objects go under such an object. Only whole trees
// move between scenes: a marker on a child takes its root, and so its whole tree, along.
#include "scene/Component.h"

namespace Harrowmint {

class PersistentObject : public Kiln::Component {
public:
    void Awake() override;
};

} // namespace Harrowmint
