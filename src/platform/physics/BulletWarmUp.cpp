#include "physics/BulletWarmUp.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace Kiln::PhysicsDetail {

namespace {
// More than the city ever holds at once: the car (three boxes) and the paramedic against each
// other, buildings, kerbs and lying patients.
constexpr int CrowdBodies = 6;
constexpr int PartsPerBody = 3;
constexpr int FieldBoxes = 12;
} // namespace

void WarmUp(btDiscreteDynamicsWorld& world)
{
    btBoxShape part(btVector3(0.6f, 0.4f, 0.6f));
    btBoxShape block(btVector3(1.0f, 1.0f, 1.0f));
    std::array<btCompoundShape, CrowdBodies> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> field;
    for (int i = 0; i < CrowdBodies; ++i) {
        for (int k = 0; k < PartsPerBody; ++k)
            shapes[static_cast<std::size_t>(i)].addChildShape(
                btTransform(btQuaternion::getIdentity(),
                    btVector3(0.3f * static_cast<float>(k), 0.2f * static_cast<float>(k), 0.0f)),
                &part);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        shapes[static_cast<std::size_t>(i)].calculateLocalInertia(1.0f, inertia);
        auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &shapes[static_cast<std::size_t>(i)], inertia);
        // All within reach of each other and of every block.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(),
            btVector3(0.25f * static_cast<float>(i), 0.5f, 0.15f * static_cast<float>(i))));
        body->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), 2, 0xff);
        bodies.push_back(std::move(body));
    }
    for (int j = 0; j < FieldBoxes; ++j) {
        auto box = std::make_unique<btCollisionObject>();
        box->setCollisionShape(&block);
        const float angle = 0.5236f * static_cast<float>(j); // around the crowd
        box->setWorldTransform(btTransform(btQuaternion::getIdentity(),
            btVector3(0.6f + 1.2f * std::cos(angle), 0.0f, 0.4f + 1.2f * std::sin(angle))));
        // Every other one a trigger, as the city's zones are.
        box->setCollisionFlags(
            btCollisionObject::CF_STATIC_OBJECT | (j % 2 ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(box.get(), 1, 0xff);
        field.push_back(std::move(box));
    }
    // Two steps: a compound algorithm makes its child algorithms in its first, and fills the
    // array it refreshes their manifolds through only from its second. The crowd is put back in
    // one place in between, so that every pair lasts into the second.
    world.stepSimulation(1.0f / 50.0f, 0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        btRigidBody& body = *bodies[i];
        body.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.01f * static_cast<float>(i), 0.0f, 0.0f)));
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    world.stepSimulation(1.0f / 50.0f, 0);
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    for (auto& box : field)
        world.removeCollisionObject(box.get());
}

} // namespace Kiln::PhysicsDetail
