#pragma once
// Inside physics/ only: one throwaway step that grows Bullet's own arrays before play.
//
// Bullet keeps what it works with from step to step in arrays that grow whenever a step holds
// more than any before: pairs, manifolds, the islands' lists, the solver's pools, and our pool of
// compound algorithms with the scratch arrays inside each. Most of them are out of our reach, so
// a world is made to hold more than play ever does once, at its creation: a crowd of compound
// bodies overlapping each other and a field of static boxes, stepped twice and taken out again.
// Steady play then stays below every one of those marks and allocates nothing.
//
// Call it on an empty world, before the pair filter is installed (the crowd is none of our
// objects). It leaves the world empty, with gravity and every setting as they were.
class btDiscreteDynamicsWorld;

namespace Kiln::PhysicsDetail {

void WarmUp(btDiscreteDynamicsWorld& world);

} // namespace Kiln::PhysicsDetail
