/*
 * Replaces Bullet's near callback with one that first empties the cached contact points of a pair
 * when either object has no contact response, then runs the default narrow phase to fill them
 * afresh.
 */
#include "physics/TriggerManifoldClearingDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace Kiln::PhysicsDetail {

TriggerManifoldClearingDispatcher::TriggerManifoldClearingDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config)
{
    _scratch.reserve(16);
    setNearCallback(&TriggerManifoldClearingDispatcher::ClearTriggerManifoldsThenCollide);
}

void TriggerManifoldClearingDispatcher::ClearTriggerManifoldsThenCollide(
    btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A new pair has no algorithm until the default callback creates one, so there is nothing to
    // clear yet.
    if (pair.m_algorithm && (!a->hasContactResponse() || !b->hasContactResponse())) {
        // The downcast holds because this private callback is installed only by this class's
        // constructor.
        btManifoldArray& manifolds = static_cast<TriggerManifoldClearingDispatcher&>(dispatcher)._scratch;
        manifolds.resize(0); // keeps the capacity, unlike clear()
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            manifolds[i]->clearManifold();
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace Kiln::PhysicsDetail
