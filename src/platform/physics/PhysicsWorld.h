#pragma once
// The physics world (Bullet underneath). The engine owns one and, per due fixed step, calls
// Step(Time::FixedStep) right after FixedUpdate, then DispatchEvents().
//
// Step, in order:
//   1. hands Bullet what the game moved: teleported and kinematic bodies, moves asked for,
//      colliders that moved relative to their body, static colliders that moved (told by the
//      change counts of the transforms on their way to the root, not by their values);
//   2. simulates exactly one step of dt (no sub-steps, no interpolation);
//   3. writes every body's pose to its object's transform;
//   4. compares the pairs that now touch with those of the last step and queues the events.
// DispatchEvents hands the queued events to the components (see physics/Collider.h), in the
// order of the colliders' ids; handlers may switch anything off. Events not dispatched before
// the next Step are dropped by it.
//
// Steady steps allocate nothing, in Bullet either: the pair lists, the event queue and the
// solver's arrays are reserved up front, Bullet's compound algorithms are kept for the next pair,
// and colliders and bodies that are switched off stay in Bullet, parked, for when they return.
#include "math/Math.h"

#include <cstddef>
#include <memory>

namespace Kiln {

class Collider;
class Engine;
class Rigidbody;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float dt);
    void DispatchEvents();

    // m/s², (0, -9.81, 0) by default.
    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const; // colliders in the world, static and attached
    // Pairs found touching (triggers overlapping, solids in contact) by the last step.
    std::size_t TouchingPairCount() const;
    // Static colliders whose pose the last step worked out again, because a transform on their
    // way to the root was set or their centre changed; the rest cost it a look at change counts.
    std::size_t RecheckedStaticCount() const;
    // Objects handed to Bullet's broadphase anew (bodies and colliders with objects of their own)
    // since the world was made. Parking keeps switched-off ones there, so play that switches the
    // same things off and on leaves this unchanged.
    std::size_t InsertionCount() const;

    // Bullet's fixed pools of contact manifolds and collision algorithms: the most in use after
    // any step since the world was made (its warm-up aside), and how many each holds. A pool that
    // runs dry makes Bullet allocate during the step.
    struct PoolUse {
        std::size_t manifoldsPeak = 0;
        std::size_t manifoldCapacity = 0;
        std::size_t algorithmsPeak = 0;
        std::size_t algorithmCapacity = 0;
    };
    PoolUse PoolPeaks() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Rebuild(Collider& collider);
    void Moved(Collider& collider); // its centre changed
    void Forget(Collider& collider); // gives its id back; the collider is going away
    void Join(Rigidbody& body);
    void Leave(Rigidbody& body);
    void Refresh(Rigidbody& body); // mass, gravity, locks, kinematic: the body is re-made in place
    void Forget(Rigidbody& body); // takes it out of Bullet; the body is going away

    Engine* _engine;
    std::unique_ptr<Impl> _impl;
};

} // namespace Kiln
