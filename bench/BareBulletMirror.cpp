/*
 * Builds a second physics world of plain Bullet objects from the colliders and bodies of the
 * loaded scenes, then drives it from the engine's bodies. The constructor lists the running bodies
 * first, sorts the colliders in the world into static objects, compound children and body
 * triggers, and adds the bodies last, once their compounds are complete. Step overwrites the bare
 * poses from the engine before it lets Bullet move anything, so differences between the two worlds
 * do not build up from step to step. The counts and the touching pairs are read from that same
 * state, which Impl owns.
 */
#include "BareBulletMirror.h"

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Bench {

namespace {

using Kiln::Quaternion;
using Kiln::Vector3;

// Bullet's groups as our world uses them: statics meet only bodies; a body's parts meet both.
constexpr int GroupStatic = 1;
constexpr int GroupBody = 2;

// The second user index of every bare object says what kind of side it is, for the filter.
constexpr int SideTrigger = 1;
constexpr int SideDynamic = 2;

// Resting contacts settle this deep in our world (see its constructor), metres.
constexpr float RestDepth = 0.002f;

btVector3 ToBt(const Vector3& v)
{
    return { v.x, v.y, v.z };
}
btTransform ToBt(const Vector3& position, const Quaternion& rotation)
{
    // Bullet's quaternion constructor takes w last while glm's takes it first, so the components
    // are passed by name.
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(position));
}

// The collider's shape for its size times the object's world scale, centred on the origin, by
// the same rules as the engine's shapes (physics/BoxCollider.h, CapsuleCollider.h, SphereCollider.h).
std::unique_ptr<btCollisionShape> ShapeOf(const Kiln::Collider& collider, const Vector3& scale)
{
    // The sign of the size is dropped and no half extent goes below 1 mm: size (2, 0, 1) at scale
    // 1 gives halves of 1, 0.001 and 0.5. The scale must not be negative; the caller passes it
    // through glm::abs.
    if (const auto* box = dynamic_cast<const Kiln::BoxCollider*>(&collider)) {
        const Vector3 half = 0.5f * glm::abs(box->Size()) * scale;
        return std::make_unique<btBoxShape>(
            btVector3(std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)));
    }
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 1)
    // becomes 1.
    if (const auto* sphere = dynamic_cast<const Kiln::SphereCollider*>(&collider)) {
        const float largest = std::max({ scale.x, scale.y, scale.z });
        return std::make_unique<btSphereShape>(std::max(std::abs(sphere->Radius()) * largest, 1e-3f));
    }
    if (const auto* capsule = dynamic_cast<const Kiln::CapsuleCollider*>(&collider)) {
        // The direction doubles as an index into the scale, and the other two axes widen the
        // radius. For axis 1, scale (1, 2, 3), radius 0.5 and height 4, the radius is 0.5 * 3 =
        // 1.5 and the spine 4 * 2 - 2 * 1.5 = 5. A height shorter than the two caps gives a spine
        // of 0, which is a sphere.
        const int axis = static_cast<int>(capsule->Direction());
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::max(std::abs(capsule->Radius()) * across, 1e-3f);
        // Bullet's height is the distance between the two cap centres.
        const float spine = std::max(std::abs(capsule->Height()) * scale[axis] - 2.0f * radius, 0.0f);
        switch (capsule->Direction()) {
        case Kiln::CapsuleAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, spine);
        case Kiln::CapsuleAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, spine);
        case Kiln::CapsuleAxis::Y:
            break;
        }
        return std::make_unique<btCapsuleShape>(radius, spine);
    }
    // A new collider kind needs a branch above; throwing keeps the mirror from being built without
    // it.
    throw std::logic_error("BareBulletMirror: a collider of a kind it does not know");
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// World pose of a collider's shape: its object's pose moved by the scaled centre offset.
Pose ShapePose(const Kiln::Collider& collider)
{
    const Kiln::Transform& t = collider.Object().Transform();
    const glm::mat4 m = t.LocalToWorld();
    // The centre goes through the matrix with w = 1 so that translation applies too: centre (0, 1,
    // 0) on an unrotated object at (10, 0, 0) with scale 2 lands at (10, 2, 0). The scale itself
    // is left out of the pose because ShapeOf has already put it into the shape.
    return { Vector3(m * glm::vec4(collider.Center(), 1.0f)), t.Rotation() };
}

// A body's own parts never meet; two solid sides meet only if one of them can be pushed.
struct OverlapFilter final : btOverlapFilterCallback {
    // Once a filter callback is set, Bullet's pair cache asks it instead of doing its own group
    // and mask test, so that test has to be repeated here.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)
            || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Statics carry index -1 and so never count as parts of one body; a body and its triggers
        // share the body's index.
        if (a->getUserIndex() >= 0 && a->getUserIndex() == b->getUserIndex())
            return false;
        // A pair survives if either side is a trigger or dynamic. A kinematic body against a solid
        // static gives 0 | 0 and is dropped, while the same body against a static trigger gives 0
        // | 1 and is kept.
        const int sides = a->getUserIndex2() | b->getUserIndex2();
        return (sides & (SideTrigger | SideDynamic)) != 0;
    }
};

} // namespace

struct BareBulletMirror::Impl {
    struct Trigger {
        std::unique_ptr<btCollisionObject> object;
        btTransform local; // relative to its body
    };
    struct Body {
        // Not owned; Step reads the pose and velocities through this pointer on every call.
        const Kiln::Rigidbody* engine = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<Trigger> triggers;
        bool dynamic = false;
    };

    // The world keeps pointers to the four objects declared before it, so they must be built
    // earlier and destroyed later than the world.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher { &configuration };
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world { &dispatcher, &broadphase, &solver, &configuration };
    OverlapFilter filter;

    // Owns the shape of each collider. Compounds and collision objects hold only raw pointers to
    // them, so this is declared before both and outlives them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<Body> bodies;
    std::size_t staticTriggers = 0;
    std::size_t bodyColliders = 0;

    explicit Impl(const Kiln::SceneManager& scenes)
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_linearSlop = RestDepth;
        // Set before anything is added, because the broadphase already makes pairs while an object
        // is being added.
        world.getPairCache()->setOverlapFilterCallback(&filter);

        for (Kiln::Rigidbody* body : scenes.FindObjectsOfType<Kiln::Rigidbody>(true))
            if (body->IsRunning())
                bodies.push_back(Body { body, std::make_unique<btCompoundShape>(true, 4), nullptr, {}, false });

        for (Kiln::Collider* collider : scenes.FindObjectsOfType<Kiln::Collider>(true)) {
            if (!collider->IsInWorld())
                continue;
            const Kiln::Transform& t = collider->Object().Transform();
            shapes.push_back(ShapeOf(*collider, glm::abs(t.LossyScale())));
            btCollisionShape& shape = *shapes.back();
            const Pose pose = ShapePose(*collider);
            const int response = collider->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            const Kiln::Rigidbody* owner = collider->AttachedRigidbody();
            if (!owner) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(&shape);
                o->setWorldTransform(ToBt(pose.position, pose.rotation));
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
                o->setUserIndex(-1);
                o->setUserIndex2(collider->IsTrigger() ? SideTrigger : 0);
                // Asleep: Bullet never refreshes a static object's bounds, as in our world.
                o->forceActivationState(ISLAND_SLEEPING);
                world.addCollisionObject(o.get(), GroupStatic, GroupBody);
                statics.push_back(std::move(o));
                staticTriggers += collider->IsTrigger() ? 1 : 0;
                continue;
            }
            // The body list is complete by now, so an owner that is not in it was not running when
            // the list was made.
            const auto found
                = std::find_if(bodies.begin(), bodies.end(), [owner](const Body& b) { return b.engine == owner; });
            if (found == bodies.end())
                throw std::logic_error("BareBulletMirror: a collider's body is not running");
            const Kiln::Transform& bodyTransform = owner->Object().Transform();
            const Quaternion inverse = glm::inverse(bodyTransform.Rotation());
            // The shape's pose in the body's frame: turn the offset back by the body's rotation.
            // The body's scale is not divided out, since the shape already has its world size.
            const btTransform local
                = ToBt(inverse * (pose.position - bodyTransform.Position()), inverse * pose.rotation);
            if (collider->IsTrigger()) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(&shape);
                // Kinematic because the trigger is carried by its body and never pushed; kept
                // awake so that Bullet refreshes its bounds after each move.
                o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | response);
                o->forceActivationState(DISABLE_DEACTIVATION);
                found->triggers.push_back(Trigger { std::move(o), local });
            } else {
                found->compound->addChildShape(local, &shape);
            }
            ++bodyColliders;
        }

        for (std::size_t i = 0; i < bodies.size(); ++i)
            AddBody(bodies[i], static_cast<int>(i));
    }

    // Everything must leave the world before the members are destroyed: the objects are freed
    // before the world, whose own destructor would otherwise still reach for them.
    ~Impl()
    {
        for (Body& b : bodies) {
            for (Trigger& t : b.triggers)
                world.removeCollisionObject(t.object.get());
            world.removeRigidBody(b.body.get());
        }
        for (auto& o : statics)
            world.removeCollisionObject(o.get());
    }

    // Needs the finished compound, since inertia and the swept sphere are computed from its
    // children. The index becomes the user index that OverlapFilter compares.
    void AddBody(Body& b, int index)
    {
        const Kiln::Rigidbody& e = *b.engine;
        btCompoundShape& compound = *b.compound;
        b.dynamic = !e.IsKinematic();
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (b.dynamic && compound.getNumChildShapes() > 0)
            compound.calculateLocalInertia(e.Mass(), inertia);
        // Mass 0 makes Bullet treat the body as immovable; the kinematic flag below then marks it
        // as one that is moved from outside.
        b.body = std::make_unique<btRigidBody>(b.dynamic ? e.Mass() : 0.0f, nullptr, &compound, inertia);
        btRigidBody& rb = *b.body;
        const btTransform at = ToBt(e.Position(), e.Rotation());
        rb.setWorldTransform(at);
        rb.setInterpolationWorldTransform(at);
        if (!b.dynamic)
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        const Kiln::AxisLocks locks = e.RotationLocks();
        rb.setAngularFactor(btVector3(locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f));
        rb.setFriction(e.Friction());
        rb.setRollingFriction(0.0f);
        rb.setRestitution(0.0f);
        rb.setDamping(0.0f, 0.0f);
        rb.setUserIndex(index);
        rb.setUserIndex2(b.dynamic ? SideDynamic : 0);
        // Continuous collision as our world sets it: a swept sphere inside the body's thinnest half.
        if (b.dynamic && compound.getNumChildShapes() > 0) {
            btVector3 lo, hi;
            compound.getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = 0.5f * (hi - lo);
            const float thinnest = std::min({ half.x(), half.y(), half.z() });
            // A single box with half extents 0.5, 1 and 2 m gets a threshold of 0.25 m of motion
            // per step and a sphere of radius 0.35 m.
            rb.setCcdMotionThreshold(0.5f * thinnest);
            rb.setCcdSweptSphereRadius(0.7f * thinnest);
        }
        world.addRigidBody(&rb, GroupBody, GroupStatic | GroupBody);
        // Must follow addRigidBody, which hands the world's gravity to a dynamic body as it is
        // added and would overwrite the zero.
        if (!(b.dynamic && e.UseGravity())) {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        for (Trigger& t : b.triggers) {
            t.object->setWorldTransform(at * t.local);
            t.object->setUserIndex(index);
            t.object->setUserIndex2(SideTrigger);
            world.addCollisionObject(t.object.get(), GroupBody, GroupStatic | GroupBody);
        }
    }

    void Step(float dt)
    {
        for (Body& b : bodies) {
            const Kiln::Rigidbody& e = *b.engine;
            btRigidBody& rb = *b.body;
            const btTransform at = ToBt(e.Position(), e.Rotation());
            rb.setWorldTransform(at);
            // Kinematic bodies keep their old interpolation pose on purpose: Bullet derives their
            // velocity from the difference between it and the new world pose. Writing both would
            // make them look at rest.
            if (b.dynamic) {
                rb.setInterpolationWorldTransform(at);
                rb.setLinearVelocity(ToBt(e.Velocity()));
                rb.setAngularVelocity(ToBt(e.AngularVelocity()));
            }
            for (Trigger& t : b.triggers)
                t.object->setWorldTransform(at * t.local);
        }
        // With 0 substeps Bullet advances by exactly dt in one step, with no accumulator and no
        // interpolation.
        world.stepSimulation(dt, 0);
    }
};

BareBulletMirror::BareBulletMirror(const Kiln::SceneManager& scenes)
    : _impl(std::make_unique<Impl>(scenes))
{
}

BareBulletMirror::~BareBulletMirror() = default;

void BareBulletMirror::Step(float dt)
{
    _impl->Step(dt);
}

std::size_t BareBulletMirror::StaticCount() const
{
    return _impl->statics.size();
}
std::size_t BareBulletMirror::StaticTriggerCount() const
{
    return _impl->staticTriggers;
}
std::size_t BareBulletMirror::BodyCount() const
{
    return _impl->bodies.size();
}
std::size_t BareBulletMirror::BodyColliderCount() const
{
    return _impl->bodyColliders;
}

std::size_t BareBulletMirror::TouchingPairCount(float slop) const
{
    btCollisionDispatcher& dispatcher = _impl->dispatcher;
    std::size_t touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        // The flags of both sides are combined, so one trigger is enough to make the whole pair a
        // trigger pair.
        const bool trigger = (m.getBody0()->getUserIndex2() | m.getBody1()->getUserIndex2()) & SideTrigger;
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const float distance = m.getContactPoint(j).getDistance();
            // A negative distance means penetration. At the default slop of 0.01, a point 0.005 m
            // apart counts for two solids but not for a trigger. The first point that qualifies
            // ends the loop, so a manifold adds at most one.
            if (trigger ? distance < 0.0f : distance <= slop) {
                ++touching;
                break;
            }
        }
    }
    return touching;
}

bool BareBulletMirror::Matches(const Kiln::PhysicsWorld& engine) const
{
    // The engine gives one collider total where the mirror keeps two: 40 statics and 6 body
    // colliders match an engine count of 46.
    return engine.BodyCount() == BodyCount() && engine.ColliderCount() == StaticCount() + BodyColliderCount();
}

} // namespace Bench
