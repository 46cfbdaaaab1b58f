#pragma once
// Inside physics/ only: which pairs may meet at all. Bullet's default groups get two of these
// wrong (a kinematic body never meets a static trigger, and a body meets its own trigger child),
// so every object is added with explicit groups (physics/CollisionGroups.h) and this filter has
// the last word.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Kiln::PhysicsDetail {

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

} // namespace Kiln::PhysicsDetail
