/*
 * Decides in Bullet's broadphase, before any contact is computed, whether two objects may pair:
 * group masks first, then owner, trigger flag and whether either side can be pushed.
 */
#include "physics/PairFilter.h"

#include "physics/Collider.h"
#include "physics/CollisionGroups.h"
#include "physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace Kiln::PhysicsDetail {

namespace {

struct Side {
    const Rigidbody* owner;
    bool trigger;
    bool dynamic;
};

Side SideOf(const btCollisionObject* o)
{
    // The user index must be checked first, because the unchecked casts below rely on it to know
    // the pointer's type.
    if (o->getUserIndex() == KindBody) {
        const auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
        return { body, false, !body->IsKinematic() };
    }
    const auto* collider = static_cast<const Collider*>(o->getUserPointer());
    return { collider->AttachedRigidbody(), collider->IsTrigger(), false };
}

} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)
        || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const Side a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Side b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // Static colliders have no owner, so without the null test two of them would count as parts of
    // one body.
    if (a.owner && a.owner == b.owner)
        return false;
    // Solid against solid only matters when something can be pushed.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic)
        return false;
    return true;
}

} // namespace Kiln::PhysicsDetail
