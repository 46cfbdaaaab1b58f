#pragma once
// Rigidbody: makes its object (and the colliders on it and below it) move under physics.
//
// - Dynamic (pushed by contacts, gravity) or kinematic (moved only by the game, pushes dynamic
//   bodies, passes through static colliders). Bodies never sleep.
// - After each physics step the body's pose is written to its object's transform; setting the
//   transform yourself teleports the body (velocity kept) before the next step.
// - Moves asked for during a FixedUpdate apply in the step that follows it; asked for in Update,
//   in the next step.
// - Joins the world in OnEnable, leaves it in OnDisable (its colliders' overlaps end silently).
//   A body that leaves stays in Bullet, parked (matching nothing, far below the world), so that
//   switching it on again costs Bullet no allocation.
#include "math/Math.h"
#include "scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace Kiln {

class Collider;
class PhysicsWorld;

// Axes about which a body may not turn (world axes).
struct AxisLocks {
    bool x = false;
    bool y = false;
    bool z = false;
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float kg); // clamped to at least 1 g

    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    AxisLocks RotationLocks() const { return _rotationLocks; }
    void SetRotationLocks(AxisLocks locks);

    // Friction of the body's solid colliders against others (Bullet multiplies the two sides'),
    // 0 by default: game-driven bodies slide along walls instead of sticking to them.
    float Friction() const { return _friction; }
    void SetFriction(float friction);

    // A move-driven body keeps no horizontal velocity of its own: on a step in which nothing
    // called MovePosition or SetVelocity, its x and z velocity are zeroed (gravity still acts).
    // Off by default, so thrown bodies keep flying.
    bool MoveDriven() const { return _moveDriven; }
    void SetMoveDriven(bool moveDriven);

    // The body's pose in the simulation (the transform's until it joins the world).
    Vector3 Position() const;
    Quaternion Rotation() const;

    // Linear velocity, m/s. A kinematic body reports the speed it was moved at and ignores
    // SetVelocity.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // "Move to this position in this physics step". A dynamic body is given the velocity that
    // covers the distance in one step, so it is stopped and deflected by what it meets and slides
    // along walls; with no vertical displacement asked for, its own vertical velocity is kept, so
    // it still falls and stands. A kinematic body is placed there.
    void MovePosition(const Vector3& position);
    // "Turn to this rotation in this physics step": the body is turned at once and its angular
    // velocity zeroed.
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float _mass = 1.0f;
    float _friction = 0.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _moveDriven = false;
    AxisLocks _rotationLocks;

    // Asked for since the last step.
    bool _movePending = false;
    bool _rotatePending = false;
    bool _velocityPending = false;
    Vector3 _targetPosition { 0.0f };
    Quaternion _targetRotation { 1.0f, 0.0f, 0.0f, 0.0f };
    // Held until the body joins the world.
    Vector3 _velocity { 0.0f };
    Vector3 _angularVelocity { 0.0f };

    // World-side state, owned by PhysicsWorld while the body is in the world.
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCompoundShape> _compound; // the solid colliders, as children
    std::unique_ptr<btRigidBody> _rigidBody;
    std::vector<Collider*> _colliders; // attached colliders, solid and trigger
    std::int32_t _slot = -1; // index in the world's body list
    // Out of play but still in this world's Bullet, parked; null otherwise.
    PhysicsWorld* _parkedIn = nullptr;
    std::int32_t _parkedSlot = -1; // index in the world's list of parked bodies
    std::int32_t _parkingSpot = -1; // where it waits, handed out in the order bodies first park
    Vector3 _writtenPosition { 0.0f }; // pose written to the transform after the last step
    Quaternion _writtenRotation { 1.0f, 0.0f, 0.0f, 0.0f };
};

} // namespace Kiln
