#pragma once
// Inside physics/ only: the collision dispatcher of our world, which empties the manifolds of
// trigger pairs before each of their narrow phases.
//
// Manifolds are contact caches: a trigger's points would linger past the breaking threshold and
// report its exit centimetres late. Trigger pairs are therefore cleared before every narrow
// phase, so "a point with negative distance" means "overlapping now". Solid pairs keep theirs:
// the solver warm-starts from them.
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace Kiln::PhysicsDetail {

class TriggerManifoldClearingDispatcher final : public btCollisionDispatcher {
public:
    explicit TriggerManifoldClearingDispatcher(btCollisionConfiguration* config);

private:
    static void ClearTriggerManifoldsThenCollide(
        btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    btManifoldArray _scratch;
};

} // namespace Kiln::PhysicsDetail
