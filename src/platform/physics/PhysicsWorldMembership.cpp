// PhysicsWorld's membership: colliders and bodies joining, leaving, being rebuilt and going
// away, and the parking that keeps switched-off ones in Bullet for when they return.
#include "physics/PhysicsWorldImpl.h"

#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/CollisionGroups.h"
#include "physics/PhysicsPose.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Kiln {

using PhysicsDetail::BodyMeets;
using PhysicsDetail::BodyTriggerMeets;
using PhysicsDetail::GroupBody;
using PhysicsDetail::GroupStatic;
using PhysicsDetail::GroupStaticBox;
using PhysicsDetail::KindBody;
using PhysicsDetail::KindCollider;
using PhysicsDetail::ObjectPose;
using PhysicsDetail::PhysicsPose;
using PhysicsDetail::Relative;
using PhysicsDetail::SameScale;
using PhysicsDetail::ShapePose;
using PhysicsDetail::ToBt;

namespace {

// Where parked objects wait, metres below the ground: far from every search of Bullet's trees.
// Each waits at a spot of its own along x, so that parked objects never overlap one another
// either (Bullet would test every such pair against the filter, step after step).
constexpr float ParkingDepth = -100000.0f;
constexpr float ParkedBodiesDepth = ParkingDepth - 1000.0f;
constexpr float ParkingSpacing = 64.0f;

btTransform ParkingSpot(float depth, std::int32_t spot)
{
    return btTransform(btQuaternion::getIdentity(), btVector3(ParkingSpacing * static_cast<float>(spot), depth, 0.0f));
}

// Finds the pairs of one leaf against the tree of moving things.
struct PairCollector final : btDbvt::ICollide {
    btOverlappingPairCache* cache;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override
    {
        auto* pa = static_cast<btBroadphaseProxy*>(a->data);
        auto* pb = static_cast<btBroadphaseProxy*>(b->data);
        if (pa == pb)
            return;
        if (pa > pb)
            std::swap(pa, pb);
        cache->addOverlappingPair(pa, pb);
    }
};

} // namespace

// --- parked statics ----------------------------------------------------------------------
// Taking an object out of Bullet frees its broadphase entry and tree nodes, and putting it
// back allocates them again: a pooled patient did that every time it came and went. A static
// collider that leaves is therefore parked: its object stays in the broadphase with a filter
// that matches nothing and without its pairs, and it is woken where it now stands.

void PhysicsWorld::Impl::Park(Collider& c)
{
    btBroadphaseProxy* proxy = c._object->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    // Left where it stood, it would still be visited by every search of the tree there.
    const btVector3 spot = ParkingSpot(ParkingDepth, c._id).getOrigin();
    const btVector3 half(0.5f, 0.5f, 0.5f);
    SetBounds(*static_cast<btDbvtProxy*>(proxy), spot - half, spot + half);
    c._parked = true;
}

// A body's trigger is an object of its own that Bullet keeps among the moving things (it is
// active, so Bullet refreshes its bounds every step). Parked, it stays among them, placed at
// its spot: moved from tree to tree, it would cost tree nodes each way.
void PhysicsWorld::Impl::ParkBodyPart(Collider& c)
{
    btCollisionObject& o = *c._object;
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    const btTransform spot = ParkingSpot(ParkingDepth, c._id);
    o.setWorldTransform(spot);
    o.setInterpolationWorldTransform(spot);
    world.updateSingleAabb(&o);
    c._parked = true;
    c._parkedOnBody = true;
}

// A body out of play: in Bullet's world still, matching nothing, kinematic and at rest at its
// spot, so the simulation leaves it alone (no islands, no solver, no gravity).
void PhysicsWorld::Impl::ParkBody(PhysicsWorld& owner, Rigidbody& body)
{
    btRigidBody& rb = *body._rigidBody;
    btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    if (body._parkingSpot < 0)
        body._parkingSpot = nextParkingSpot++;
    const btTransform spot = ParkingSpot(ParkedBodiesDepth, body._parkingSpot);
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    rb.setWorldTransform(spot);
    rb.setInterpolationWorldTransform(spot);
    rb.setLinearVelocity(zero);
    rb.setAngularVelocity(zero);
    rb.setInterpolationLinearVelocity(zero);
    rb.setInterpolationAngularVelocity(zero);
    rb.clearForces();
    rb.setMassProps(0.0f, zero);
    rb.setCollisionFlags(
        (rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(zero);
    rb.setCcdMotionThreshold(0.0f);
    world.updateSingleAabb(&rb);
    body._parkedIn = &owner;
    body._parkedSlot = static_cast<std::int32_t>(parkedBodies.size());
    parkedBodies.push_back(&body);
}

void PhysicsWorld::Impl::UnlistParked(Rigidbody& body)
{
    const auto slot = static_cast<std::size_t>(body._parkedSlot);
    parkedBodies[slot] = parkedBodies.back();
    parkedBodies[slot]->_parkedSlot = body._parkedSlot;
    parkedBodies.pop_back();
    body._parkedSlot = -1;
    body._parkedIn = nullptr;
}

// New bounds for a static proxy, by Bullet's own path while it is in the tree of moving
// things, in place in the fixed tree otherwise (see MoveStatic). True if moved in place.
bool PhysicsWorld::Impl::SetBounds(btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi)
{
    if (proxy.stage != btDbvtBroadphase::STAGECOUNT) {
        broadphase.setAabb(&proxy, lo, hi, &dispatcher);
        return false;
    }
    proxy.m_aabbMin = lo;
    proxy.m_aabbMax = hi;
    btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    broadphase.m_sets[1].update(proxy.leaf, bounds);
    return true;
}

// Out of Bullet for good: the collider goes away or becomes something Bullet keeps elsewhere.
void PhysicsWorld::Impl::Unpark(Collider& c)
{
    if (!c._parked)
        return;
    world.removeCollisionObject(c._object.get());
    c._parked = false;
    c._parkedOnBody = false;
}

// Hands Bullet a static object's new bounds, as updateSingleAabb does. Bullet's own path
// takes a resting object out of its tree of fixed things into the tree of moving ones and
// back two steps later, allocating tree nodes each way; moved within the fixed tree, with its
// pairs found again against the moving tree (statics meet nothing else), it allocates nothing.
void PhysicsWorld::Impl::MoveStatic(btCollisionObject& o)
{
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 slop(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= slop;
    hi += slop;
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT)
        cache->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    if (!SetBounds(*proxy, lo, hi))
        return;
    PairCollector collector;
    collector.cache = cache;
    btDbvt& moving = broadphase.m_sets[0];
    if (moving.m_root)
        moving.collideTTpersistentStack(moving.m_root, proxy->leaf, collector);
}

Rigidbody* PhysicsWorld::Impl::NearestRunningBody(const Collider& c) const
{
    for (const GameObject* o = &c.Object(); o; o = o->Parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->_world && body->IsRunning())
            return body;
    return nullptr;
}

void PhysicsWorld::Impl::JoinCollider(PhysicsWorld& owner, Collider& c)
{
    if (c._world)
        return;
    if (c._id < 0) {
        if (!freeIds.empty()) {
            c._id = freeIds.back();
            freeIds.pop_back();
            colliders[static_cast<std::size_t>(c._id)] = &c;
        } else {
            c._id = static_cast<std::int32_t>(colliders.size());
            colliders.push_back(&c);
            volumeSlots.push_back(-1);
        }
        c._idOwner = &owner;
    }
    ++c._generation;
    c._world = &owner;
    c._body = NearestRunningBody(c);

    const PhysicsPose shape = ShapePose(c);
    const Vector3 scale = glm::abs(shape.scale);
    if (!c._shape || !SameScale(scale, c._shapeScale)) {
        c._shape = c.MakeShape(scale);
        c._shapeScale = scale;
    }
    c._shape->setUserIndex(c._id);
    Insert(c, shape);
    ++colliderCount;
}

// Puts a collider whose shape is ready into Bullet and into our lists.
void PhysicsWorld::Impl::Insert(Collider& c, const PhysicsPose& shape)
{
    c._seenValid = false;
    staticsDirty = true;
    Rigidbody* body = c._body;
    // Static boxes meet the bodies' triggers in our own test; trigger boxes stay out of
    // Bullet altogether, solid ones are in both (Bullet pushes the bodies off them).
    const bool box = c._shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool volume = !body && box;
    // A parked object comes back as what it was parked as; as anything else it is made anew.
    if (c._parked && (c._parkedOnBody ? !(body && c._isTrigger) : (body || (volume && c._isTrigger))))
        Unpark(c);
    if (volume) {
        c._volume = true;
        c._pushedPosition = shape.position;
        c._pushedRotation = shape.rotation;
        volumeSlots[static_cast<std::size_t>(c._id)] = static_cast<std::int32_t>(volumes.size());
        volumes.push_back(&c);
        volumeBoxes.emplace_back();
        volumeBounds.emplace_back();
        PlaceVolume(c);
        if (c._isTrigger) {
            c._slot = -1;
            return;
        }
    }
    if (body && !c._isTrigger) {
        const PhysicsPose rel = Relative(ObjectPose(body->Object()), shape);
        body->_compound->addChildShape(ToBt(rel.position, rel.rotation), c._shape.get());
        c._pushedPosition = rel.position;
        c._pushedRotation = rel.rotation;
        ApplyBodyProperties(*body);
    } else {
        btTransform transform;
        if (body) {
            const PhysicsPose rel = Relative(ObjectPose(body->Object()), shape);
            c._pushedPosition = rel.position;
            c._pushedRotation = rel.rotation;
            transform = body->_rigidBody->getWorldTransform() * ToBt(rel.position, rel.rotation);
        } else {
            c._pushedPosition = shape.position;
            c._pushedRotation = shape.rotation;
            transform = ToBt(shape.position, shape.rotation);
        }
        if (!c._object)
            c._object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c._object;
        o.setCollisionShape(c._shape.get());
        o.setWorldTransform(transform);
        o.setInterpolationWorldTransform(transform);
        o.setUserPointer(&c);
        o.setUserIndex(KindCollider);
        const int response = c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (body) {
            // Carried along by hand each step; active, so Bullet refreshes its bounds.
            o.setCollisionFlags(response | btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
            if (c._parked) {
                btBroadphaseProxy* proxy = o.getBroadphaseHandle();
                proxy->m_collisionFilterGroup = GroupBody;
                proxy->m_collisionFilterMask = BodyTriggerMeets;
                c._parked = false;
                c._parkedOnBody = false;
                world.updateSingleAabb(&o);
            } else {
                world.addCollisionObject(&o, GroupBody, BodyTriggerMeets);
                ++insertions;
            }
        } else if (c._parked) {
            o.setCollisionFlags(response | btCollisionObject::CF_STATIC_OBJECT);
            btBroadphaseProxy* proxy = o.getBroadphaseHandle();
            proxy->m_collisionFilterGroup = box ? GroupStaticBox : GroupStatic;
            proxy->m_collisionFilterMask = GroupBody;
            c._parked = false;
            MoveStatic(o);
        } else {
            // Asleep, so Bullet never refreshes its bounds; SyncStatics does when it moves.
            o.setCollisionFlags(response | btCollisionObject::CF_STATIC_OBJECT);
            o.forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(&o, box ? GroupStaticBox : GroupStatic, GroupBody);
            ++insertions;
        }
    }
    std::vector<Collider*>& list = body ? body->_colliders : statics;
    c._slot = static_cast<std::int32_t>(list.size());
    list.push_back(&c);
}

// Takes a collider out of Bullet and our lists; its pairs are left alone.
void PhysicsWorld::Impl::Extract(Collider& c)
{
    Rigidbody* body = c._body;
    if (c._volume) {
        const auto slot = static_cast<std::size_t>(volumeSlots[static_cast<std::size_t>(c._id)]);
        volumes[slot] = volumes.back();
        volumeSlots[static_cast<std::size_t>(volumes[slot]->_id)] = static_cast<std::int32_t>(slot);
        volumes.pop_back();
        volumeBoxes[slot] = volumeBoxes.back();
        volumeBoxes.pop_back();
        volumeBounds[slot] = volumeBounds.back();
        volumeBounds.pop_back();
        c._volume = false;
        if (c._isTrigger) {
            c._slot = -1;
            return;
        }
    }
    if (body && !c._isTrigger) {
        body->_compound->removeChildShape(c._shape.get());
        ApplyBodyProperties(*body);
    } else if (!body) {
        Park(c);
    } else {
        ParkBodyPart(c);
    }
    std::vector<Collider*>& list = body ? body->_colliders : statics;
    const auto slot = static_cast<std::size_t>(c._slot);
    list[slot] = list.back();
    list[slot]->_slot = c._slot;
    list.pop_back();
    c._slot = -1;
}

void PhysicsWorld::Impl::LeaveCollider(Collider& c)
{
    if (!c._world)
        return;
    Extract(c);
    pairs.Purge(c._id);
    c._world = nullptr;
    c._body = nullptr;
    --colliderCount;
}

// A new shape for a collider in the world (size or scale changed). Its pairs stay: what
// still touches after the next step is still touching.
void PhysicsWorld::Impl::RebuildCollider(Collider& c)
{
    Extract(c);
    const PhysicsPose shape = ShapePose(c);
    c._shapeScale = glm::abs(shape.scale);
    c._shape = c.MakeShape(c._shapeScale);
    c._shape->setUserIndex(c._id);
    Insert(c, shape);
}

void PhysicsWorld::Impl::ForgetCollider(Collider& c)
{
    LeaveCollider(c);
    Unpark(c);
    if (c._id < 0)
        return;
    colliders[static_cast<std::size_t>(c._id)] = nullptr;
    freeIds.push_back(c._id);
    c._id = -1;
    c._idOwner = nullptr;
}

void PhysicsWorld::Impl::ForgetBody(Rigidbody& body)
{
    LeaveBody(body);
    if (!body._parkedIn)
        return;
    world.removeRigidBody(body._rigidBody.get());
    UnlistParked(body);
}

void PhysicsWorld::Impl::JoinBody(PhysicsWorld& owner, Rigidbody& body)
{
    if (body._world)
        return;
    if (!body._compound) {
        body._compound = std::make_unique<btCompoundShape>(true, 4);
        btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, body._compound.get());
        body._rigidBody = std::make_unique<btRigidBody>(info);
        body._rigidBody->setUserPointer(&body);
        body._rigidBody->setUserIndex(KindBody);
    }
    btRigidBody& rb = *body._rigidBody;
    const PhysicsPose pose = ObjectPose(body.Object());
    const btTransform transform = ToBt(pose.position, pose.rotation);
    rb.setWorldTransform(transform);
    rb.setInterpolationWorldTransform(transform);
    rb.setLinearVelocity(ToBt(body._velocity));
    rb.setAngularVelocity(ToBt(body._angularVelocity));
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    body._writtenPosition = pose.position;
    body._writtenRotation = pose.rotation;
    body._movePending = body._rotatePending = body._velocityPending = false;
    body._world = &owner;
    ApplyBodyProperties(body);
    if (body._parkedIn) {
        // Back from its spot: it meets things again from the next step on.
        btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = GroupBody;
        proxy->m_collisionFilterMask = BodyMeets;
        UnlistParked(body);
        world.updateSingleAabb(&rb);
    } else {
        world.addRigidBody(&rb, GroupBody, BodyMeets);
        ++insertions;
    }
    body._slot = static_cast<std::int32_t>(bodies.size());
    bodies.push_back(&body);

    // Colliders that joined before their body (added to the object first, say) move over.
    scratch.clear();
    body.Object().GetComponentsInChildren<Collider>(scratch);
    for (Collider* c : scratch) {
        if (c->_world && c->_body != &body && NearestRunningBody(*c) == &body) {
            LeaveCollider(*c);
            JoinCollider(owner, *c);
        }
    }
}

void PhysicsWorld::Impl::LeaveBody(Rigidbody& body)
{
    if (!body._world)
        return;
    PhysicsWorld& owner = *body._world;
    detached.assign(body._colliders.begin(), body._colliders.end());
    for (Collider* c : detached)
        LeaveCollider(*c);
    ParkBody(owner, body);
    body._velocity = Vector3(0.0f);
    body._angularVelocity = Vector3(0.0f);
    body._world = nullptr;
    const auto slot = static_cast<std::size_t>(body._slot);
    bodies[slot] = bodies.back();
    bodies[slot]->_slot = body._slot;
    bodies.pop_back();
    body._slot = -1;

    // Only the body stopped (its switch, not its object's): its colliders stay and become
    // static, or move to a body further up. When the object went off they are on their way
    // out too (their own OnDisable follows) and stay out.
    if (body.Object().ActiveInHierarchy())
        for (Collider* c : detached)
            if (c->IsRunning())
                JoinCollider(owner, *c);
    detached.clear();
}

// Mass, inertia, gravity, locks, friction and continuous collision from the body's settings
// and its current solid colliders.
void PhysicsWorld::Impl::ApplyBodyProperties(Rigidbody& body)
{
    btRigidBody& rb = *body._rigidBody;
    btCompoundShape& compound = *body._compound;
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    if (body._isKinematic) {
        rb.setMassProps(0.0f, zero);
        rb.setCollisionFlags(
            (rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia = zero;
        if (compound.getNumChildShapes() > 0)
            compound.calculateLocalInertia(body._mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(body._mass, inertia);
    }
    rb.updateInertiaTensor();
    rb.forceActivationState(DISABLE_DEACTIVATION);
    rb.setAngularFactor(btVector3(
        body._rotationLocks.x ? 0.0f : 1.0f, body._rotationLocks.y ? 0.0f : 1.0f, body._rotationLocks.z ? 0.0f : 1.0f));
    rb.setFriction(body._friction);
    rb.setRollingFriction(0.0f);
    rb.setRestitution(0.0f);
    rb.setDamping(0.0f, 0.0f);
    if (body._useGravity && !body._isKinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(zero);
    }

    // Without continuous collision a fast body tunnels through a thin wall. The swept sphere
    // must sit inside the body, so both figures follow its thinnest half-extent.
    float thinnest = 0.0f;
    if (compound.getNumChildShapes() > 0) {
        btVector3 lo, hi;
        compound.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = 0.5f * (hi - lo);
        thinnest = std::min({ half.x(), half.y(), half.z() });
    }
    if (body._isKinematic || thinnest <= 0.0f) {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    } else {
        rb.setCcdMotionThreshold(0.5f * thinnest);
        rb.setCcdSweptSphereRadius(0.7f * thinnest);
    }
}

void PhysicsWorld::Impl::RefreshBody(Rigidbody& body)
{
    btRigidBody& rb = *body._rigidBody;
    if (rb.isKinematicObject() != body._isKinematic) {
        // Bullet sorts bodies into static and moving when they are added, and the pair
        // filter's answer changes too: take it out and put it back.
        world.removeRigidBody(&rb);
        ApplyBodyProperties(body);
        world.addRigidBody(&rb, GroupBody, BodyMeets);
        ++insertions;
    } else {
        ApplyBodyProperties(body);
    }
}

} // namespace Kiln
