#include "physics/PhysicsWorld.h"

namespace Kiln {

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(&engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchEvents() {}

} // namespace Kiln
