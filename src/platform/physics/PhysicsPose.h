#pragma once
// Inside physics/ only: the poses the world hands Bullet, worked out from transforms. Inline:
// they run for every collider and body every step.
#include "math/Math.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"

namespace Kiln::PhysicsDetail {

struct PhysicsPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// True when every ancestor of `o` stands at the origin, unturned and unscaled (the city's own
// root objects): its world values are its local ones, exactly, without a matrix walk.
inline bool UnderIdentity(const GameObject& o)
{
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) {
        const Transform& t = p->Transform();
        if (t.LocalPosition() != Vector3(0.0f) || t.LocalRotation() != Math::Identity()
            || t.LocalScale() != Vector3(1.0f))
            return false;
    }
    return true;
}

// World pose of an object. Roots (most of a city) skip the matrix walk. GameObject's own
// accessors are inline, Transform::Parent is not: this runs for every collider every step.
inline PhysicsPose ObjectPose(const GameObject& o)
{
    const Transform& t = o.Transform();
    if (UnderIdentity(o))
        return { t.LocalPosition(), t.LocalRotation(), t.LocalScale() };
    return { t.Position(), t.Rotation(), t.LossyScale() };
}

// World pose of a collider's shape: the object's pose moved by the (scaled) centre offset.
inline PhysicsPose ShapePose(const Collider& c)
{
    const GameObject& o = c.Object();
    const Transform& t = o.Transform();
    if (UnderIdentity(o))
        return { t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * c.Center()), t.LocalRotation(),
            t.LocalScale() };
    const glm::mat4 m = t.LocalToWorld();
    return { Vector3(m * glm::vec4(c.Center(), 1.0f)), t.Rotation(), t.LossyScale() };
}

// `shape` in the space of `body` (position and rotation only).
inline PhysicsPose Relative(const PhysicsPose& body, const PhysicsPose& shape)
{
    const Quaternion inverse = glm::inverse(body.rotation);
    return { inverse * (shape.position - body.position), inverse * shape.rotation, shape.scale };
}

inline bool SameScale(const Vector3& a, const Vector3& b)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f)));
}

// Poses recomputed from moving parents carry rounding noise; below this they have not moved.
inline bool Near(const Vector3& a, const Vector3& b)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-5f)));
}
// q and -q are the same turn. (A dot-product test cannot resolve small turns in floats.)
inline bool Near(const Quaternion& a, const Quaternion& b)
{
    const glm::vec4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    const glm::vec4 s(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    return glm::all(glm::lessThanEqual(glm::abs(d), glm::vec4(1e-6f)))
        || glm::all(glm::lessThanEqual(glm::abs(s), glm::vec4(1e-6f)));
}

} // namespace Kiln::PhysicsDetail
