#pragma once
// The physics world: steps the simulation and hands out trigger and contact events after a step.
namespace Kiln {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    void Step(float dt);
    void DispatchEvents();

private:
    Engine* _engine;
};

} // namespace Kiln
