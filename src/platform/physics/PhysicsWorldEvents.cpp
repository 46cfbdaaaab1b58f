// PhysicsWorld's events: the pairs touching after a step found (Bullet's manifolds and our own
// trigger volumes) and handed out to the components.
#include "physics/PhysicsWorldImpl.h"

#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/CollisionGroups.h"
#include "physics/PairTracker.h"
#include "physics/Rigidbody.h"
#include "physics/VolumeOverlap.h"
#include "scene/GameObject.h"

#include <cstdint>
#include <vector>

namespace Kiln {

using PhysicsDetail::KindCollider;
using PhysicsDetail::PairEvent;
using PhysicsDetail::PairEventKind;
using PhysicsDetail::ToBt;
using PhysicsDetail::VolumeBox;

namespace {

// Solid colliders this close count as touching, metres. Resting contacts hover around zero, and
// points that drift further apart than Bullet's breaking threshold are dropped from the manifold.
constexpr float ContactSlop = 0.01f;

} // namespace

// --- scanning --------------------------------------------------------------------------------

// The trigger volumes each body's colliders overlap, found where Bullet finds its pairs: on
// the poses handed to it for this step, before it moves anything. Bodies are few; each is
// tested against a volume's bounds as a whole first.
void PhysicsWorld::Impl::FindVolumeOverlaps()
{
    volumeHits.clear();
    if (volumes.empty())
        return;
    for (Rigidbody* body : bodies) {
        const btTransform& at = body->_rigidBody->getWorldTransform();
        partBounds.clear();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (Collider* c : body->_colliders) {
            PartBounds part;
            part.pose
                = c->_isTrigger ? c->_object->getWorldTransform() : at * ToBt(c->_pushedPosition, c->_pushedRotation);
            c->_shape->getAabb(part.pose, part.lo, part.hi);
            lo.setMin(part.lo);
            hi.setMax(part.hi);
            partBounds.push_back(part);
        }
        for (std::size_t v = 0; v < volumes.size(); ++v)
            if (!Apart(lo, hi, volumeBounds[v]))
                TestParts(*body, *volumes[v], volumeBoxes[v]);
    }
}

inline void PhysicsWorld::Impl::TestParts(const Rigidbody& body, const Collider& volume, const VolumeBox& box)
{
    for (std::size_t k = 0; k < body._colliders.size(); ++k) {
        const PartBounds& part = partBounds[k];
        const Collider& c = *body._colliders[k];
        // Solid against solid is Bullet's.
        if (!volume._isTrigger && !c._isTrigger)
            continue;
        if (!Apart(part.lo, part.hi, { box.aabbMin, box.aabbMax })
            && PhysicsDetail::Overlaps(box, *c._shape, part.pose))
            volumeHits.push_back({ volume._id, c._id });
    }
}

inline bool PhysicsWorld::Impl::Apart(const btVector3& lo, const btVector3& hi, const Bounds& b)
{
    return lo.x() >= b.hi.x() || hi.x() <= b.lo.x() || lo.y() >= b.hi.y() || hi.y() <= b.lo.y() || lo.z() >= b.hi.z()
        || hi.z() <= b.lo.z();
}

inline Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) const
{
    if (o->getUserIndex() == KindCollider)
        return static_cast<Collider*>(o->getUserPointer());
    // Inside a compound the point names the child by index, and indices shift when children
    // go; the child shape carries the collider's id.
    const auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
    const btCompoundShape& compound = *body->_compound;
    if (childIndex < 0 || childIndex >= compound.getNumChildShapes())
        return nullptr;
    const int id = compound.getChildShape(childIndex)->getUserIndex();
    if (id < 0 || static_cast<std::size_t>(id) >= colliders.size())
        return nullptr;
    return colliders[static_cast<std::size_t>(id)];
}

// Hands Bullet's touching points to the pair tracker, manifold by manifold.
void PhysicsWorld::Impl::Scan()
{
    pairs.BeginScan();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Empty manifolds exist whenever bounding boxes overlap.
        const int pointCount = m->getNumContacts();
        if (pointCount == 0 || world.IsPredictive(m))
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < pointCount; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* c0 = Resolve(o0, p.m_index0);
            Collider* c1 = Resolve(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            const bool trigger = c0->_isTrigger || c1->_isTrigger;
            const float distance = p.getDistance();
            if (trigger ? !(distance < 0.0f) : !(distance <= ContactSlop))
                continue;
            pairs.Note(c0->_id, c1->_id, trigger, p);
        }
    }
    for (const VolumeHit& hit : volumeHits)
        pairs.NoteOverlap(hit.volume, hit.collider);
}

// --- delivery --------------------------------------------------------------------------------

// The collider, if it is still in the world as it was when the event was found.
inline Collider* PhysicsWorld::Impl::Live(std::int32_t id, std::uint32_t generation) const
{
    Collider* c = colliders[static_cast<std::size_t>(id)];
    return c && c->_world && c->_generation == generation ? c : nullptr;
}

inline void PhysicsWorld::Impl::Dispatch(const PairEvent& e)
{
    Collider* low = Live(e.low, e.lowGeneration);
    Collider* high = Live(e.high, e.highGeneration);
    if (!low || !high)
        return;
    if (!Deliver(e, *low, *high, false))
        return;
    Deliver(e, *high, *low, true);
}

// Hands one side of an event to the components of `self`'s object and of its body's object.
// False once either collider has left the world: the rest of the event is dropped.
inline bool PhysicsWorld::Impl::Deliver(const PairEvent& e, Collider& self, Collider& other, bool flipNormals)
{
    const bool isCollision = e.kind != PairEventKind::TriggerEnter && e.kind != PairEventKind::TriggerExit;
    std::uint8_t hook = Detail::HookTrigger;
    if (e.kind == PairEventKind::CollisionStay)
        hook = Detail::HookCollisionStay;
    else if (isCollision)
        hook = Detail::HookCollision;
    GameObject* own = &self.Object();
    GameObject* bodyObject = self._body ? &self._body->Object() : nullptr;
    // A car resting on the ground touches it every step, and nothing on either listens.
    if (!own->AnyComponentHears(hook) && !(bodyObject && bodyObject->AnyComponentHears(hook)))
        return true;
    Collision collision;
    if (isCollision) {
        collision.collider = &other;
        collision.rigidbody = other._body;
        collision.thisCollider = &self;
        collision.contactCount = e.contactCount;
        for (std::int32_t k = 0; k < e.contactCount; ++k) {
            ContactPoint point = pairs.Contacts()[static_cast<std::size_t>(e.contactBegin + k)];
            if (flipNormals)
                point.normal = -point.normal;
            collision.contacts[static_cast<std::size_t>(k)] = point;
        }
    }
    for (GameObject* o : { own, bodyObject == own ? nullptr : bodyObject }) {
        if (!o || !o->AnyComponentHears(hook))
            continue;
        // Handlers may add components; those wait for the next event.
        const std::size_t count = o->ComponentCount();
        for (std::size_t k = 0; k < count; ++k) {
            Component& receiver = o->ComponentAt(k);
            // Most components of a car or a walker hear none of this.
            if (!receiver.Hears(hook))
                continue;
            if (!Live(e.low, e.lowGeneration) || !Live(e.high, e.highGeneration))
                return false;
            if (!receiver.IsRunning())
                continue;
            switch (e.kind) {
            case PairEventKind::TriggerEnter:
                receiver.OnTriggerEnter(other);
                break;
            case PairEventKind::TriggerExit:
                receiver.OnTriggerExit(other);
                break;
            case PairEventKind::CollisionEnter:
                receiver.OnCollisionEnter(collision);
                break;
            case PairEventKind::CollisionStay:
                receiver.OnCollisionStay(collision);
                break;
            case PairEventKind::CollisionExit:
                receiver.OnCollisionExit(collision);
                break;
            }
        }
    }
    return Live(e.low, e.lowGeneration) && Live(e.high, e.highGeneration);
}

void PhysicsWorld::DispatchEvents()
{
    Impl& w = *_impl;
    if (w.dispatching)
        return;
    w.dispatching = true;
    struct Done {
        Impl& w;
        ~Done()
        {
            w.pairs.ClearEvents();
            w.dispatching = false;
        }
    } done { w };
    // Handlers cannot add events (only a step does), so the count holds for the whole walk.
    const std::vector<PairEvent>& events = w.pairs.Events();
    for (std::size_t i = 0; i < events.size(); ++i)
        w.Dispatch(events[i]);
}

} // namespace Kiln
