#include "physics/PhysicsWorld.h"

#include "physics/BulletConvert.h"
#include "physics/BulletWarmUp.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorldImpl.h"
#include "physics/Rigidbody.h"

#include <LinearMath/btPoolAllocator.h>

#include <memory>
#include <vector>

namespace Kiln {

using PhysicsDetail::FromBt;
using PhysicsDetail::ToBt;

namespace {

// How deep resting contacts settle, metres (see the world's constructor).
constexpr float ContactRestDepth = 0.002f;

// Reserved up front so that steady steps never grow them.
constexpr std::size_t ReservedPairs = 4096;
constexpr std::size_t ReservedColliders = 2048;
// The solver's working arrays: bodies and contact points of one step at most.
constexpr int ReservedSolverBodies = 128;
constexpr int ReservedContacts = 256;
// Bullet's fixed pools of contact manifolds and collision algorithms, made whole with the world
// (4096 of each by default, 4.3 MiB). An hour of autoplay has at most 10 manifolds and 18
// algorithms in use, in the shipped city and in sixteen copies of it alike (PoolPeaks; the
// AutoplayBesideBareBullet benchmarks print both). A dry pool would not fail: Bullet then takes
// memory from the heap, mid-step.
constexpr int PooledManifolds = 256;
constexpr int PooledAlgorithms = 256;

btDefaultCollisionConstructionInfo PoolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PooledManifolds;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PooledAlgorithms;
    return info;
}

} // namespace

PhysicsWorld::Impl::Impl()
    : configuration(PoolSizes())
    , dispatcher(&configuration)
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

PhysicsWorld::Impl::~Impl()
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

void PhysicsWorld::Impl::Detach(Collider& c)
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
    // Pairs made this step hold their manifolds and algorithms until the next one's broadphase.
    const auto manifolds = static_cast<std::size_t>(w.dispatcher.getInternalManifoldPool()->getUsedCount());
    const auto algorithms = static_cast<std::size_t>(w.configuration.getCollisionAlgorithmPool()->getUsedCount());
    w.manifoldsPeak = manifolds > w.manifoldsPeak ? manifolds : w.manifoldsPeak;
    w.algorithmsPeak = algorithms > w.algorithmsPeak ? algorithms : w.algorithmsPeak;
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
PhysicsWorld::PoolUse PhysicsWorld::PoolPeaks() const
{
    Impl& w = *_impl;
    return {w.manifoldsPeak, static_cast<std::size_t>(w.dispatcher.getInternalManifoldPool()->getMaxCount()),
        w.algorithmsPeak, static_cast<std::size_t>(w.configuration.getCollisionAlgorithmPool()->getMaxCount())};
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
