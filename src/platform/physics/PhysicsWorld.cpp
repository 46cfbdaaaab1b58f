#include "physics/PhysicsWorld.h"

namespace Kiln {

// Placeholder until the Bullet world lands in the next commit.
struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(&engine), _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchEvents() {}
Vector3 PhysicsWorld::Gravity() const { return {0.0f, -9.81f, 0.0f}; }
void PhysicsWorld::SetGravity(const Vector3&) {}
std::size_t PhysicsWorld::BodyCount() const { return 0; }
std::size_t PhysicsWorld::ColliderCount() const { return 0; }
std::size_t PhysicsWorld::TouchingPairCount() const { return 0; }

} // namespace Kiln
