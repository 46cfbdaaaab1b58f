#pragma once
// Collider: a box, sphere or capsule that takes part in physics while it runs.
//
// - It belongs to the nearest running Rigidbody on its own object or an ancestor, and moves with
//   it; with no such body it is static. The body is looked up when the collider joins the world
//   (OnEnable, or when a body above it starts or stops running); re-parenting a running collider
//   under another body takes effect the next time it is switched on.
// - The object's world scale scales the shape and its centre.
// - A trigger reports overlaps and is passed through; a solid collider is pushed and reports
//   contacts. Pairs report only if at least one side belongs to a body; solid pairs only if at
//   least one side is dynamic; a body's colliders never report each other.
// - Joins the world in OnEnable and leaves it in OnDisable. Leaving ends its overlaps and contacts
//   silently (no exit); joining again reports enter for whatever it then overlaps.
//
// Events, raised after the physics step that found them (in Engine::Frame, right after the step),
// on every running component of the collider's object and of its body's object (once per
// component when both are the same object):
// - OnTriggerEnter(other) / OnTriggerExit(other): once when a pair with a trigger begins / stops
//   overlapping.
// - OnCollisionEnter / OnCollisionStay / OnCollisionExit: between solid colliders; Stay on every
//   step while they touch, Enter on the first, Exit on the step after the last.
// Handlers may switch objects and colliders off: events of a collider that has left the world are
// dropped, even ones already found in the same step.
#include "math/Math.h"
#include "scene/Component.h"

#include <array>
#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace Kiln {

namespace PhysicsDetail {
class PairTracker;
}

class PhysicsWorld;
class Rigidbody;
class Transform;

class Collider : public Component {
public:
    Collider(); // out of line, with the destructor: Bullet's types are complete only there
    ~Collider() override;

    // Offset of the shape's centre from the object's origin, in the object's local (scaled) space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    bool IsTrigger() const { return _isTrigger; }
    // Changing it while in the world is a leave and a join: overlaps end silently and are
    // reported again as they are found.
    void SetIsTrigger(bool isTrigger);

    // The body this collider moves with; null while it is static or not in the world.
    Rigidbody* AttachedRigidbody() const { return _body; }
    // In the simulation: running, and joined.
    bool IsInWorld() const { return _world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape, in Bullet terms, for the collider's own size times `scale` (absolute world
    // scale of the object), centred on the origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    // Makes `shape` (made by MakeShape) what MakeShape(scale) would make, in place, if the kind
    // allows it; false otherwise. A static collider under a scale tween is rescaled every step,
    // and a new shape each time would allocate.
    virtual bool Reshape(btCollisionShape& shape, const Vector3& scale) const { return false; }
    // Size setters of the shapes call this; a collider in the world is rebuilt keeping its pairs.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class PhysicsDetail::PairTracker; // reads the join generation

    Vector3 _center { 0.0f };
    bool _isTrigger = false;

    // World-side state, owned by PhysicsWorld while the collider is in the world.
    PhysicsWorld* _world = nullptr; // set while in the world
    PhysicsWorld* _idOwner = nullptr; // the world that handed out _id
    Rigidbody* _body = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object; // own object when static or a body's trigger
    std::int32_t _id = -1; // stable key in the world's pair lists
    std::uint32_t _generation = 0; // bumped on every join: stale events are dropped
    std::int32_t _slot = -1; // index in the world's static, volume or its body's list
    // A static trigger box, tested by the world itself and not in Bullet (physics/VolumeOverlap.h).
    bool _volume = false;
    // A collider switched off whose Bullet object stays in the broadphase, matching nothing, so
    // that coming back (a pooled object, the paramedic leaving the car) costs Bullet no
    // allocation. A static one waits as a static object; a body's trigger as a moving one, so
    // that Bullet never moves it between its trees of resting and moving things.
    bool _parked = false;
    bool _parkedOnBody = false;
    Vector3 _shapeScale { 1.0f }; // scale the shape was made for
    Vector3 _pushedPosition { 0.0f }; // last pose handed to Bullet (world or body-relative)
    Quaternion _pushedRotation { 1.0f, 0.0f, 0.0f, 0.0f };
    // A static collider: the transforms from its object up to the root and their change counts
    // when its pose was last worked out, so that a step tells "not moved" without working it
    // out again. A new parent anywhere up the chain shows as another transform. Chains deeper
    // than this are worked out every step.
    static constexpr int SeenDepth = 6;
    bool _seenValid = false;
    std::uint8_t _seenCount = 0;
    std::array<const Kiln::Transform*, SeenDepth> _seenChain {};
    std::array<std::uint32_t, SeenDepth> _seenChanges {};
    // A body's collider: the same chain, from its object up to the body's object, and the body's
    // world scale then.
    Vector3 _seenBodyScale { 1.0f };
};

} // namespace Kiln
