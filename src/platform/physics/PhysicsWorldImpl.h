#pragma once
// Inside physics/ only: the state behind PhysicsWorld, shared by the files that work on it.
//   PhysicsWorld.cpp            making the world and Step
//   PhysicsWorldMembership.cpp  joining, leaving, rebuilding, forgetting and parking
//   PhysicsWorldPoseSync.cpp    what the game moved handed to Bullet, bodies' poses written back
//   PhysicsWorldEvents.cpp      touching pairs found after the step, DispatchEvents handing them out
#include "physics/CompoundAlgorithmPool.h"
#include "physics/DynamicsWorld.h"
#include "physics/PairFilter.h"
#include "physics/PairTracker.h"
#include "physics/PhysicsPose.h"
#include "physics/PhysicsWorld.h"
#include "physics/PresizedSolver.h"
#include "physics/TriggerManifoldClearingDispatcher.h"
#include "physics/VolumeOverlap.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kiln {

class GameObject;

// Helpers called per collider, pair or contact in a step are declared inline and defined in the
// file that alone calls them, so that the compiler keeps them in its loops.
struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Cuts a collider loose from Bullet and from us, at the world's end.
    void Detach(Collider& c);

    // --- membership (PhysicsWorldMembership.cpp) -----------------------------------------------
    void Park(Collider& c);
    void ParkBodyPart(Collider& c);
    void ParkBody(PhysicsWorld& owner, Rigidbody& body);
    void UnlistParked(Rigidbody& body);
    bool SetBounds(btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi);
    void Unpark(Collider& c);
    void MoveStatic(btCollisionObject& o);

    Rigidbody* NearestRunningBody(const Collider& c) const;
    void JoinCollider(PhysicsWorld& owner, Collider& c);
    void Insert(Collider& c, const PhysicsDetail::PhysicsPose& shape);
    void Extract(Collider& c);
    void LeaveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void ForgetCollider(Collider& c);
    void ForgetBody(Rigidbody& body);
    void JoinBody(PhysicsWorld& owner, Rigidbody& body);
    void LeaveBody(Rigidbody& body);
    void ApplyBodyProperties(Rigidbody& body);
    void RefreshBody(Rigidbody& body);

    // --- pose sync (PhysicsWorldPoseSync.cpp) --------------------------------------------------
    void PushBodies(float dt);
    void SyncAttached(Rigidbody& body, const PhysicsDetail::PhysicsPose& bodyPose);
    static inline bool UnmovedOnBody(const Collider& c, const GameObject& bodyObject, const Vector3& bodyScale);
    static inline void SeenOnBody(Collider& c, const GameObject& bodyObject, const Vector3& bodyScale);
    static inline bool Unmoved(const Collider& c);
    inline void Seen(Collider& c);
    void SyncStatics();
    inline bool Repose(Collider& c);
    void PlaceVolume(const Collider& c);
    void WriteBack();

    // --- events (PhysicsWorldEvents.cpp) -------------------------------------------------------
    struct Bounds {
        btVector3 lo;
        btVector3 hi;
    };
    void FindVolumeOverlaps();
    inline void TestParts(const Rigidbody& body, const Collider& volume, const PhysicsDetail::VolumeBox& box);
    static inline bool Apart(const btVector3& lo, const btVector3& hi, const Bounds& b);
    inline Collider* Resolve(const btCollisionObject* o, int childIndex) const;
    void Scan();
    inline Collider* Live(std::int32_t id, std::uint32_t generation) const;
    inline void Dispatch(const PhysicsDetail::PairEvent& e);
    inline bool Deliver(const PhysicsDetail::PairEvent& e, Collider& self, Collider& other, bool flipNormals);

    // --- state -----------------------------------------------------------------------------------
    btDefaultCollisionConfiguration configuration;
    PhysicsDetail::TriggerManifoldClearingDispatcher dispatcher;
    // Before the world: the world's pairs hand their algorithms back to it as they go.
    PhysicsDetail::CompoundAlgorithmPool compounds;
    btDbvtBroadphase broadphase;
    PhysicsDetail::PresizedSolver solver;
    PhysicsDetail::DynamicsWorld world;
    PhysicsDetail::PairFilter filter;

    std::vector<Collider*> colliders; // by id; null where an id is free
    std::vector<std::int32_t> freeIds;
    std::vector<Collider*> statics; // static colliders in Bullet's world
    std::vector<Collider*> volumes; // static trigger boxes, tested by FindVolumeOverlaps
    std::vector<PhysicsDetail::VolumeBox> volumeBoxes; // in the order of `volumes`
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

    // The most of Bullet's pools in use after a step (PoolPeaks).
    std::size_t manifoldsPeak = 0;
    std::size_t algorithmsPeak = 0;

    std::vector<Collider*> scratch;
    std::vector<Collider*> detached;
    std::vector<Collider*> rescaled;
};

} // namespace Kiln
