#pragma once
// Inside physics/ only: how our objects are marked in Bullet.
namespace Kiln::PhysicsDetail {

// Collision groups: static colliders meet only what belongs to a body; a body's parts meet both.
constexpr int GroupStatic = 1;
constexpr int GroupBody = 2;
// Static solid boxes: in Bullet they meet only the bodies themselves (solid parts, compounds);
// the world tests the bodies' triggers against them on its own (physics/VolumeOverlap.h).
constexpr int GroupStaticBox = 4;
// What a body's solid parts and its triggers meet in Bullet.
constexpr int BodyMeets = GroupStatic | GroupBody | GroupStaticBox;
constexpr int BodyTriggerMeets = GroupStatic | GroupBody;

// What a Bullet object's user pointer points at (its user index says which).
constexpr int KindBody = 1; // a Rigidbody; the object's shape is the compound of its solid colliders
constexpr int KindCollider = 2; // a Collider with an object of its own (static, or a body's trigger)

} // namespace Kiln::PhysicsDetail
