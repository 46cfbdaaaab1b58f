#include "physics/PhysicsWorld.h"

#include "physics/BulletConvert.h"
#include "physics/BulletWarmUp.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/CollisionGroups.h"
#include "physics/CompoundAlgorithmPool.h"
#include "physics/DynamicsWorld.h"
#include "physics/PairFilter.h"
#include "physics/PairTracker.h"
#include "physics/PhysicsPose.h"
#include "physics/PresizedSolver.h"
#include "physics/Rigidbody.h"
#include "physics/TriggerDispatcher.h"
#include "physics/VolumeOverlap.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Kiln {

using PhysicsDetail::BodyMeets;
using PhysicsDetail::BodyTriggerMeets;
using PhysicsDetail::DynamicsWorld;
using PhysicsDetail::FromBt;
using PhysicsDetail::GroupBody;
using PhysicsDetail::GroupStatic;
using PhysicsDetail::GroupStaticBox;
using PhysicsDetail::KindBody;
using PhysicsDetail::KindCollider;
using PhysicsDetail::Near;
using PhysicsDetail::ObjectPose;
using PhysicsDetail::PairEvent;
using PhysicsDetail::PairEventKind;
using PhysicsDetail::PhysicsPose;
using PhysicsDetail::Relative;
using PhysicsDetail::SameScale;
using PhysicsDetail::ShapePose;
using PhysicsDetail::ToBt;
using PhysicsDetail::VolumeBox;

namespace {

// Solid colliders this close count as touching, metres. Resting contacts hover around zero, and
// points that drift further apart than Bullet's breaking threshold are dropped from the manifold.
constexpr float ContactSlop = 0.01f;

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

// How deep resting contacts settle, metres (see the world's constructor).
constexpr float ContactRestDepth = 0.002f;

// Reserved up front so that steady steps never grow them.
constexpr std::size_t ReservedPairs = 4096;
constexpr std::size_t ReservedColliders = 2048;
// The solver's working arrays: bodies and contact points of one step at most.
constexpr int ReservedSolverBodies = 128;
constexpr int ReservedContacts = 256;

} // namespace

struct PhysicsWorld::Impl {
    Impl()
        : dispatcher(&configuration)
        , solver(ReservedSolverBodies, ReservedContacts)
        , world(&dispatcher, &broadphase, &solver, &configuration)
        , pairs(ReservedPairs)
    {
        compounds.Install(dispatcher, configuration);
        // Before the filter: the warm-up's crowd is none of our objects.
        PhysicsDetail::WarmUp(world);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Only what moves gets its bounding box refreshed: bodies and their parts are always
        // active; static colliders that move are refreshed by SyncStatics.
        world.setForceUpdateAllAabbs(false);
        // Resting contacts settle 2 mm deep rather than at exactly zero distance, where the
        // narrow phase now and then finds no point: a walker sliding along a wall (or the
        // ground) then lost the contact for a step, took a whole unopposed step into it and
        // reported an exit and a new enter.
        world.getSolverInfo().m_linearSlop = ContactRestDepth;

        colliders.reserve(ReservedColliders);
        freeIds.reserve(ReservedColliders);
        statics.reserve(ReservedColliders);
        volumes.reserve(ReservedColliders);
        volumeBoxes.reserve(ReservedColliders);
        volumeBounds.reserve(ReservedColliders);
        volumeSlots.reserve(ReservedColliders);
        volumeHits.reserve(ReservedPairs);
        bodies.reserve(256);
        parkedBodies.reserve(256);
        scratch.reserve(256);
        detached.reserve(256);
        rescaled.reserve(256);
        partBounds.reserve(64);
    }

    ~Impl()
    {
        // The engine unloads every scene first, so this finds nothing in practice. Whatever is
        // left is cut loose without touching its objects, which may already be going.
        for (Rigidbody* body : bodies) {
            for (Collider* c : body->_colliders)
                Detach(*c);
            world.removeRigidBody(body->_rigidBody.get());
            body->_colliders.clear();
            body->_world = nullptr;
            body->_slot = -1;
        }
        for (Rigidbody* body : parkedBodies) {
            world.removeRigidBody(body->_rigidBody.get());
            body->_parkedIn = nullptr;
            body->_parkedSlot = -1;
        }
        for (Collider* c : statics)
            Detach(*c);
        for (Collider* c : volumes)
            Detach(*c);
        for (Collider* c : colliders)
            if (c) {
                if (c->_parked)
                    Detach(*c);
                c->_idOwner = nullptr;
                c->_id = -1;
            }
    }

    void Detach(Collider& c)
    {
        if (c._object && c._object->getBroadphaseHandle())
            world.removeCollisionObject(c._object.get());
        c._world = nullptr;
        c._body = nullptr;
        c._slot = -1;
        c._volume = false;
        c._parked = false;
        c._parkedOnBody = false;
    }

    // --- parked statics ----------------------------------------------------------------------
    // Taking an object out of Bullet frees its broadphase entry and tree nodes, and putting it
    // back allocates them again: a pooled patient did that every time it came and went. A static
    // collider that leaves is therefore parked: its object stays in the broadphase with a filter
    // that matches nothing and without its pairs, and it is woken where it now stands.

    void Park(Collider& c)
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
    void ParkBodyPart(Collider& c)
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
    void ParkBody(PhysicsWorld& owner, Rigidbody& body)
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

    void UnlistParked(Rigidbody& body)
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
    bool SetBounds(btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi)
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
    void Unpark(Collider& c)
    {
        if (!c._parked)
            return;
        world.removeCollisionObject(c._object.get());
        c._parked = false;
        c._parkedOnBody = false;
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

    // Hands Bullet a static object's new bounds, as updateSingleAabb does. Bullet's own path
    // takes a resting object out of its tree of fixed things into the tree of moving ones and
    // back two steps later, allocating tree nodes each way; moved within the fixed tree, with its
    // pairs found again against the moving tree (statics meet nothing else), it allocates nothing.
    void MoveStatic(btCollisionObject& o)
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

    // --- membership ------------------------------------------------------------------------

    Rigidbody* NearestRunningBody(const Collider& c) const
    {
        for (const GameObject* o = &c.Object(); o; o = o->Parent())
            if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->_world && body->IsRunning())
                return body;
        return nullptr;
    }

    void JoinCollider(PhysicsWorld& owner, Collider& c)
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
    void Insert(Collider& c, const PhysicsPose& shape)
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
    void Extract(Collider& c)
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

    void LeaveCollider(Collider& c)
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
    void RebuildCollider(Collider& c)
    {
        Extract(c);
        const PhysicsPose shape = ShapePose(c);
        c._shapeScale = glm::abs(shape.scale);
        c._shape = c.MakeShape(c._shapeScale);
        c._shape->setUserIndex(c._id);
        Insert(c, shape);
    }

    void ForgetCollider(Collider& c)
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

    void ForgetBody(Rigidbody& body)
    {
        LeaveBody(body);
        if (!body._parkedIn)
            return;
        world.removeRigidBody(body._rigidBody.get());
        UnlistParked(body);
    }

    void JoinBody(PhysicsWorld& owner, Rigidbody& body)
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

    void LeaveBody(Rigidbody& body)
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
    void ApplyBodyProperties(Rigidbody& body)
    {
        btRigidBody& rb = *body._rigidBody;
        btCompoundShape& compound = *body._compound;
        const btVector3 zero(0.0f, 0.0f, 0.0f);
        if (body._isKinematic) {
            rb.setMassProps(0.0f, zero);
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT)
                | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia = zero;
            if (compound.getNumChildShapes() > 0)
                compound.calculateLocalInertia(body._mass, inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(body._mass, inertia);
        }
        rb.updateInertiaTensor();
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setAngularFactor(btVector3(body._rotationLocks.x ? 0.0f : 1.0f, body._rotationLocks.y ? 0.0f : 1.0f,
            body._rotationLocks.z ? 0.0f : 1.0f));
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

    void RefreshBody(Rigidbody& body)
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

    // --- before the step -------------------------------------------------------------------

    void PushBodies(float dt)
    {
        for (Rigidbody* body : bodies) {
            btRigidBody& rb = *body->_rigidBody;
            const PhysicsPose pose = ObjectPose(body->Object());
            btTransform transform = rb.getWorldTransform();

            if (body->_isKinematic) {
                // Placed where asked, or where the game put its object. Bullet derives the
                // velocity it pushes others with from the last pose.
                const Vector3 position = body->_movePending ? body->_targetPosition : pose.position;
                const Quaternion rotation = body->_rotatePending ? body->_targetRotation : pose.rotation;
                if (position != FromBt(transform.getOrigin()) || rotation != body->_writtenRotation)
                    rb.setWorldTransform(ToBt(position, rotation));
            } else {
                if (pose.position != body->_writtenPosition || pose.rotation != body->_writtenRotation) {
                    // The game set the transform: a teleport, velocity kept.
                    transform = ToBt(pose.position, pose.rotation);
                    rb.setWorldTransform(transform);
                    rb.setInterpolationWorldTransform(transform);
                }
                if (body->_rotatePending) {
                    transform.setRotation(ToBt(body->_targetRotation));
                    rb.setWorldTransform(transform);
                    rb.setInterpolationWorldTransform(transform);
                    rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
                }
                btVector3 velocity = rb.getLinearVelocity();
                if (body->_movePending) {
                    // Moving by velocity lets the solver stop and deflect the body; placing it
                    // would sink it into walls.
                    const Vector3 displacement = body->_targetPosition - FromBt(transform.getOrigin());
                    const float keptY = velocity.y();
                    velocity = ToBt(displacement / dt);
                    if (std::abs(displacement.y) < 1e-6f)
                        velocity.setY(keptY);
                    rb.setLinearVelocity(velocity);
                } else if (body->_moveDriven && !body->_velocityPending) {
                    velocity.setX(0.0f);
                    velocity.setZ(0.0f);
                    rb.setLinearVelocity(velocity);
                }
            }
            SyncAttached(*body, pose);
        }
    }

    // Colliders of a body follow it: solid ones are compound children (re-placed when they move
    // relative to the body), triggers are objects of their own carried along every step.
    void SyncAttached(Rigidbody& body, const PhysicsPose& bodyPose)
    {
        btCompoundShape& compound = *body._compound;
        bool childMoved = false;
        rescaled.clear();
        for (Collider* attached : body._colliders) {
            Collider& c = *attached;
            if (UnmovedOnBody(c, body.Object(), bodyPose.scale)) {
                // Same place on the body as last step: only a trigger needs carrying along.
                if (c._isTrigger)
                    c._object->setWorldTransform(
                        body._rigidBody->getWorldTransform() * ToBt(c._pushedPosition, c._pushedRotation));
                continue;
            }
            SeenOnBody(c, body.Object(), bodyPose.scale);
            const PhysicsPose shape = ShapePose(c);
            if (!SameScale(glm::abs(shape.scale), c._shapeScale)) {
                rescaled.push_back(&c); // rebuilt below: that reorders the list
                continue;
            }
            const PhysicsPose rel = Relative(bodyPose, shape);
            if (c._isTrigger) {
                c._object->setWorldTransform(body._rigidBody->getWorldTransform() * ToBt(rel.position, rel.rotation));
                c._pushedPosition = rel.position;
                c._pushedRotation = rel.rotation;
            } else if (!Near(rel.position, c._pushedPosition) || !Near(rel.rotation, c._pushedRotation)) {
                for (int child = 0; child < compound.getNumChildShapes(); ++child) {
                    if (compound.getChildShape(child) == c._shape.get()) {
                        compound.updateChildTransform(child, ToBt(rel.position, rel.rotation));
                        break;
                    }
                }
                c._pushedPosition = rel.position;
                c._pushedRotation = rel.rotation;
                childMoved = true;
            }
        }
        if (childMoved)
            ApplyBodyProperties(body);
        for (Collider* c : rescaled)
            RebuildCollider(*c);
    }

    // True when nothing from the collider's object up to its body's object (not included) was
    // set, no parent changed and the body's scale is the same, since the collider's place on the
    // body was last worked out: the walker's and the car's parts sit still on them nearly always.
    static bool UnmovedOnBody(const Collider& c, const GameObject& bodyObject, const Vector3& bodyScale)
    {
        if (!c._seenValid || c._seenBodyScale != bodyScale)
            return false;
        int level = 0;
        for (const GameObject* o = &c.Object(); o != &bodyObject; o = o->Parent(), ++level) {
            if (!o || level == c._seenCount)
                return false;
            const Transform& t = o->Transform();
            if (&t != c._seenChain[level] || t.ChangeCount() != c._seenChanges[level])
                return false;
        }
        return level == c._seenCount;
    }

    static void SeenOnBody(Collider& c, const GameObject& bodyObject, const Vector3& bodyScale)
    {
        int level = 0;
        c._seenValid = false;
        for (const GameObject* o = &c.Object(); o != &bodyObject; o = o->Parent(), ++level) {
            if (!o || level == Collider::SeenDepth)
                return;
            const Transform& t = o->Transform();
            c._seenChain[level] = &t;
            c._seenChanges[level] = t.ChangeCount();
        }
        c._seenCount = static_cast<std::uint8_t>(level);
        c._seenBodyScale = bodyScale;
        c._seenValid = true;
    }

    // True when nothing from the collider's object up to the root was set, and no parent
    // changed, since its pose was last worked out (see Collider::_seenChain).
    static bool Unmoved(const Collider& c)
    {
        if (!c._seenValid)
            return false;
        int level = 0;
        for (const GameObject* o = &c.Object(); o; o = o->Parent(), ++level) {
            const Transform& t = o->Transform();
            if (level == c._seenCount || &t != c._seenChain[level] || t.ChangeCount() != c._seenChanges[level])
                return false;
        }
        return level == c._seenCount;
    }

    void Seen(Collider& c)
    {
        int level = 0;
        for (GameObject* o = &c.Object(); o; o = o->Parent(), ++level) {
            if (level == Collider::SeenDepth) {
                c._seenValid = false;
                staticsDirty = true; // worked out again every step
                return;
            }
            Transform& t = o->Transform();
            t.Watch();
            c._seenChain[level] = &t;
            c._seenChanges[level] = t.ChangeCount();
        }
        c._seenCount = static_cast<std::uint8_t>(level);
        c._seenValid = true;
    }

    // Static colliders are handed to Bullet again only when a transform on their way to the root
    // was set: most of a city stands still, and comparing change counts is all it costs.
    void SyncStatics()
    {
        rescaled.clear();
        rechecked = 0;
        const std::uint64_t watched = Transform::WatchedChanges();
        if (!staticsDirty && watched == staticsSeenAt)
            return;
        // Colliders joining or rebuilt below set it again: they are seen on the next step.
        staticsDirty = false;
        staticsSeenAt = watched;
        for (Collider* item : statics) {
            Collider& c = *item;
            if (Unmoved(c))
                continue;
            ++rechecked;
            const PhysicsPose shape = ShapePose(c);
            bool reshaped = false;
            if (!SameScale(glm::abs(shape.scale), c._shapeScale)) {
                if (!c.Reshape(*c._shape, glm::abs(shape.scale))) {
                    rescaled.push_back(&c);
                    continue;
                }
                c._shapeScale = glm::abs(shape.scale);
                reshaped = true;
            }
            Seen(c);
            if (!reshaped && shape.position == c._pushedPosition && shape.rotation == c._pushedRotation)
                continue;
            c._object->setWorldTransform(ToBt(shape.position, shape.rotation));
            MoveStatic(*c._object);
            c._pushedPosition = shape.position;
            c._pushedRotation = shape.rotation;
            if (c._volume)
                PlaceVolume(c);
        }
        for (Collider* item : volumes) {
            Collider& c = *item;
            if (!c._isTrigger)
                continue; // a solid box, placed with the statics above
            if (Unmoved(c))
                continue;
            ++rechecked;
            const PhysicsPose shape = ShapePose(c);
            bool reshaped = false;
            if (!SameScale(glm::abs(shape.scale), c._shapeScale)) {
                if (!c.Reshape(*c._shape, glm::abs(shape.scale))) {
                    rescaled.push_back(&c);
                    continue;
                }
                c._shapeScale = glm::abs(shape.scale);
                reshaped = true;
            }
            Seen(c);
            if (!reshaped && shape.position == c._pushedPosition && shape.rotation == c._pushedRotation)
                continue;
            c._pushedPosition = shape.position;
            c._pushedRotation = shape.rotation;
            PlaceVolume(c);
        }
        for (Collider* c : rescaled)
            RebuildCollider(*c);
    }

    void PlaceVolume(const Collider& c)
    {
        const auto& box = static_cast<const btBoxShape&>(*c._shape);
        const auto slot = static_cast<std::size_t>(volumeSlots[static_cast<std::size_t>(c._id)]);
        VolumeBox& placed = volumeBoxes[slot];
        placed.Place(ToBt(c._pushedPosition, c._pushedRotation), box.getHalfExtentsWithMargin());
        volumeBounds[slot] = { placed.aabbMin, placed.aabbMax };
    }

    // The trigger volumes each body's colliders overlap, found where Bullet finds its pairs: on
    // the poses handed to it for this step, before it moves anything. Bodies are few; each is
    // tested against a volume's bounds as a whole first.
    void FindVolumeOverlaps()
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
                part.pose = c->_isTrigger ? c->_object->getWorldTransform()
                                          : at * ToBt(c->_pushedPosition, c->_pushedRotation);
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

    void TestParts(const Rigidbody& body, const Collider& volume, const VolumeBox& box)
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

    struct Bounds {
        btVector3 lo;
        btVector3 hi;
    };

    static bool Apart(const btVector3& lo, const btVector3& hi, const Bounds& b)
    {
        return lo.x() >= b.hi.x() || hi.x() <= b.lo.x() || lo.y() >= b.hi.y() || hi.y() <= b.lo.y()
            || lo.z() >= b.hi.z() || hi.z() <= b.lo.z();
    }

    // --- after the step --------------------------------------------------------------------

    void WriteBack()
    {
        for (Rigidbody* body : bodies) {
            const btRigidBody& rb = *body->_rigidBody;
            Transform& t = body->Transform();
            const bool movePending = body->_movePending;
            const bool rotatePending = body->_rotatePending;
            body->_movePending = body->_rotatePending = body->_velocityPending = false;
            Vector3 position;
            Quaternion rotation;
            if (body->_isKinematic) {
                // Bullet leaves a kinematic body where it was put: only moves asked for change
                // the transform (rewriting it would add rounding to objects under a parent).
                const PhysicsPose pose = ObjectPose(body->Object());
                if (!movePending && !rotatePending) {
                    body->_writtenPosition = pose.position;
                    body->_writtenRotation = pose.rotation;
                    continue;
                }
                position = movePending ? body->_targetPosition : pose.position;
                rotation = rotatePending ? body->_targetRotation : pose.rotation;
            } else {
                position = FromBt(rb.getWorldTransform().getOrigin());
                if (rb.getAngularVelocity().isZero()) {
                    // Not turning: keep the game's own quaternion rather than Bullet's rebuilt one.
                    rotation = rotatePending ? body->_targetRotation : ObjectPose(body->Object()).rotation;
                } else {
                    rotation = FromBt(rb.getWorldTransform().getRotation());
                    if (glm::dot(rotation, body->_writtenRotation) < 0.0f)
                        rotation = -rotation; // same turn, without a sign flip between steps
                }
            }
            if (PhysicsDetail::UnderIdentity(body->Object())) {
                t.SetLocalPosition(position);
                t.SetLocalRotation(rotation);
                body->_writtenPosition = position;
                body->_writtenRotation = rotation;
            } else {
                t.SetPosition(position);
                t.SetRotation(rotation);
                const PhysicsPose back = ObjectPose(body->Object());
                body->_writtenPosition = back.position;
                body->_writtenRotation = back.rotation;
            }
        }
    }

    Collider* Resolve(const btCollisionObject* o, int childIndex) const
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
    void Scan()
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

    // --- dispatch --------------------------------------------------------------------------

    // The collider, if it is still in the world as it was when the event was found.
    Collider* Live(std::int32_t id, std::uint32_t generation) const
    {
        Collider* c = colliders[static_cast<std::size_t>(id)];
        return c && c->_world && c->_generation == generation ? c : nullptr;
    }

    void Dispatch(const PairEvent& e)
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
    bool Deliver(const PairEvent& e, Collider& self, Collider& other, bool flipNormals)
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

    btDefaultCollisionConfiguration configuration;
    PhysicsDetail::TriggerDispatcher dispatcher;
    // Before the world: the world's pairs hand their algorithms back to it as they go.
    PhysicsDetail::CompoundAlgorithmPool compounds;
    btDbvtBroadphase broadphase;
    PhysicsDetail::PresizedSolver solver;
    DynamicsWorld world;
    PhysicsDetail::PairFilter filter;

    std::vector<Collider*> colliders; // by id; null where an id is free
    std::vector<std::int32_t> freeIds;
    std::vector<Collider*> statics; // static colliders in Bullet's world
    std::vector<Collider*> volumes; // static trigger boxes, tested by FindVolumeOverlaps
    std::vector<VolumeBox> volumeBoxes; // in the order of `volumes`
    std::vector<Bounds> volumeBounds; // their world bounds, packed: every body scans them all
    std::vector<std::int32_t> volumeSlots; // by collider id: index in `volumes` (a solid box's
                                           // _slot is its index in `statics`)
    struct VolumeHit {
        std::int32_t volume;
        std::int32_t collider;
    };
    std::vector<VolumeHit> volumeHits; // found before this step's simulation, noted by its scan
    struct PartBounds {
        btTransform pose;
        btVector3 lo;
        btVector3 hi;
    };
    std::vector<PartBounds> partBounds; // of one body's colliders, by their slots
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> parkedBodies; // by their _parkedSlot
    std::int32_t nextParkingSpot = 0;
    std::size_t insertions = 0;
    std::size_t colliderCount = 0;
    std::size_t rechecked = 0; // static colliders whose pose the last step worked out
    // The statics need a look: one joined, was rebuilt or had its centre changed, or one of
    // them can be worked out only step by step. Otherwise a look is due only when a watched
    // transform was set since the last (scene/Transform.h).
    bool staticsDirty = true;
    std::uint64_t staticsSeenAt = 0;

    PhysicsDetail::PairTracker pairs;
    bool dispatching = false;

    std::vector<Collider*> scratch;
    std::vector<Collider*> detached;
    std::vector<Collider*> rescaled;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : _engine(&engine)
    , _impl(std::make_unique<Impl>())
{
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt)
{
    Impl& w = *_impl;
    w.pairs.ClearEvents();
    if (!(dt > 0.0f))
        return;
    w.PushBodies(dt);
    w.SyncStatics();
    w.FindVolumeOverlaps();
    // Exactly one step of dt: no sub-steps, nothing interpolated, poses read straight back.
    w.world.stepSimulation(dt, 0);
    w.WriteBack();
    w.Scan();
    w.pairs.Diff(w.colliders);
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

Vector3 PhysicsWorld::Gravity() const
{
    return FromBt(_impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity)
{
    _impl->world.setGravity(ToBt(gravity));
    for (Rigidbody* body : _impl->bodies)
        _impl->ApplyBodyProperties(*body);
}

std::size_t PhysicsWorld::BodyCount() const
{
    return _impl->bodies.size();
}
std::size_t PhysicsWorld::ColliderCount() const
{
    return _impl->colliderCount;
}
std::size_t PhysicsWorld::TouchingPairCount() const
{
    return _impl->pairs.TouchingCount();
}
std::size_t PhysicsWorld::RecheckedStaticCount() const
{
    return _impl->rechecked;
}
std::size_t PhysicsWorld::InsertionCount() const
{
    return _impl->insertions;
}

void PhysicsWorld::Join(Collider& collider)
{
    _impl->JoinCollider(*this, collider);
}
void PhysicsWorld::Leave(Collider& collider)
{
    _impl->LeaveCollider(collider);
}
void PhysicsWorld::Moved(Collider& collider)
{
    collider._seenValid = false;
    _impl->staticsDirty = true;
}
void PhysicsWorld::Rebuild(Collider& collider)
{
    if (collider._world)
        _impl->RebuildCollider(collider);
}
void PhysicsWorld::Forget(Collider& collider)
{
    _impl->ForgetCollider(collider);
}
void PhysicsWorld::Join(Rigidbody& body)
{
    _impl->JoinBody(*this, body);
}
void PhysicsWorld::Leave(Rigidbody& body)
{
    _impl->LeaveBody(body);
}
void PhysicsWorld::Forget(Rigidbody& body)
{
    _impl->ForgetBody(body);
}
void PhysicsWorld::Refresh(Rigidbody& body)
{
    if (body._world)
        _impl->RefreshBody(body);
}

} // namespace Kiln
