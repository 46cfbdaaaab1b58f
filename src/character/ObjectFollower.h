#pragma once
// ObjectFollower: keeps its object at a fixed offset from a target's world position, without
// turning with it (a camera pivot that travels with the paramedic but does not spin when the
// paramedic turns on the spot).
//
// The offset is measured once, on the first frame (own position minus the target's); after every
// frame's updates, once all movement of the frame is done, the object is put back at the target's
// position plus the offset. Its rotation is never touched.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {
class GameObject;
}

namespace Orv::Wardhopper {

class ObjectFollower : public Kiln::Component {
public:
    // Scene data: the object to follow.
    void SetTarget(Kiln::GameObject* target) { _target = target; }
    Kiln::GameObject* Target() const { return _target; }
    // World units, fixed on the first frame.
    Kiln::Vector3 Offset() const { return _offset; }

    void Start() override;
    void LateUpdate() override;

private:
    Kiln::GameObject* _target = nullptr;
    Kiln::Vector3 _offset { 0.0f };
};

} // namespace Orv::Wardhopper
