#pragma once
// PersistentObject: on creation, moves its scene object to the persistent scene so it survives
// every later scene load. Long-lived service objects go under such an object.
//
// Build persistent objects as the last roots of their scene: the move takes the object out of its
// scene's root list while that list is being woken.
#include "scene/Component.h"

namespace Harrowmint {

class PersistentObject : public Kiln::Component {
public:
    void Awake() override;
};

} // namespace Harrowmint
