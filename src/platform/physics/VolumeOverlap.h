#pragma once
// Inside physics/ only: static trigger boxes tested by the world itself, outside Bullet.
//
// A city's trigger boxes (district volumes, zones) stand still and mostly hold a body, so in
// Bullet every one of them costs a deep-penetration test each step. Against the few colliders of
// the bodies a closed-form overlap test is all that is needed: the same answer as Bullet's
// "a point closer than zero" for boxes, spheres and capsules (boxes exact to Bullet's 4 cm
// rounded corners, which its margin adds), at a fraction of the cost.
#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace Kiln::PhysicsDetail {

// A trigger box as placed in the world: its pose, half extents and world bounds (metres).
struct VolumeBox {
    btTransform pose;
    btVector3 half;
    btVector3 aabbMin;
    btVector3 aabbMax;

    void Place(const btTransform& at, const btVector3& halfExtents);
};

// True if `shape` placed at `at` overlaps the box with a positive depth (touching is not enough).
// Shapes other than boxes, spheres and capsules count as overlapping when their bounds do.
bool Overlaps(const VolumeBox& box, const btCollisionShape& shape, const btTransform& at);

} // namespace Kiln::PhysicsDetail
