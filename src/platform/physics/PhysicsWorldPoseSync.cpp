// PhysicsWorld's pose sync: what the game moved handed to Bullet before the step, and the bodies'
// poses written back to their objects after it.
#include "physics/PhysicsWorldImpl.h"

#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/PhysicsPose.h"
#include "physics/Rigidbody.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Kiln {

using PhysicsDetail::FromBt;
using PhysicsDetail::Near;
using PhysicsDetail::ObjectPose;
using PhysicsDetail::PhysicsPose;
using PhysicsDetail::Relative;
using PhysicsDetail::SameScale;
using PhysicsDetail::ShapePose;
using PhysicsDetail::ToBt;
using PhysicsDetail::VolumeBox;

// --- before the step -----------------------------------------------------------------------

void PhysicsWorld::Impl::PushBodies(float dt)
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
void PhysicsWorld::Impl::SyncAttached(Rigidbody& body, const PhysicsPose& bodyPose)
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
inline bool PhysicsWorld::Impl::UnmovedOnBody(const Collider& c, const GameObject& bodyObject, const Vector3& bodyScale)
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

inline void PhysicsWorld::Impl::SeenOnBody(Collider& c, const GameObject& bodyObject, const Vector3& bodyScale)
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
inline bool PhysicsWorld::Impl::Unmoved(const Collider& c)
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

inline void PhysicsWorld::Impl::Seen(Collider& c)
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
void PhysicsWorld::Impl::SyncStatics()
{
    rescaled.clear();
    rechecked = 0;
    const std::uint64_t watched = Transform::WatchedChanges();
    if (!staticsDirty && watched == staticsSeenAt)
        return;
    // Colliders joining or rebuilt below set it again: they are seen on the next step.
    staticsDirty = false;
    staticsSeenAt = watched;
    // Most stand still: the change counts tell, in the loop, before any further look.
    for (Collider* c : statics) {
        if (Unmoved(*c) || !Repose(*c))
            continue;
        c->_object->setWorldTransform(ToBt(c->_pushedPosition, c->_pushedRotation));
        MoveStatic(*c->_object);
        if (c->_volume)
            PlaceVolume(*c);
    }
    // A solid box is placed with the statics above; a trigger box is ours alone.
    for (Collider* c : volumes)
        if (c->_isTrigger && !Unmoved(*c) && Repose(*c))
            PlaceVolume(*c);
    for (Collider* c : rescaled)
        RebuildCollider(*c);
}

// Works out again the pose of a static collider that may have moved (not Unmoved). Reshapes it
// in place when its scale changed (or leaves it in `rescaled` to be rebuilt, when its shape
// cannot be), and notes the pose to push. True when it is to be placed anew: it moved or was
// reshaped.
inline bool PhysicsWorld::Impl::Repose(Collider& c)
{
    ++rechecked;
    const PhysicsPose shape = ShapePose(c);
    bool reshaped = false;
    if (!SameScale(glm::abs(shape.scale), c._shapeScale)) {
        if (!c.Reshape(*c._shape, glm::abs(shape.scale))) {
            rescaled.push_back(&c);
            return false;
        }
        c._shapeScale = glm::abs(shape.scale);
        reshaped = true;
    }
    Seen(c);
    if (!reshaped && shape.position == c._pushedPosition && shape.rotation == c._pushedRotation)
        return false;
    c._pushedPosition = shape.position;
    c._pushedRotation = shape.rotation;
    return true;
}

void PhysicsWorld::Impl::PlaceVolume(const Collider& c)
{
    const auto& box = static_cast<const btBoxShape&>(*c._shape);
    const auto slot = static_cast<std::size_t>(volumeSlots[static_cast<std::size_t>(c._id)]);
    VolumeBox& placed = volumeBoxes[slot];
    placed.Place(ToBt(c._pushedPosition, c._pushedRotation), box.getHalfExtentsWithMargin());
    volumeBounds[slot] = { placed.aabbMin, placed.aabbMax };
}

// --- after the step ------------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack()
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

} // namespace Kiln
