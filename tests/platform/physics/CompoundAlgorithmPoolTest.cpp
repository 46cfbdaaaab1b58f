// The pool of compound algorithms in a bare Bullet world: a body whose shape is a compound
// crossing a row of boxes meets them one after another, and the world with the pool must step
// exactly as the same world without it, while one algorithm serves every pair in turn.
#include "physics/CompoundAlgorithmPool.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using Kiln::PhysicsDetail::CompoundAlgorithmPool;

namespace {

// Five static boxes 4 m apart along x, and a two-box compound body sliding through them (the
// boxes are triggers to it but solid to each other, so it keeps going and still makes manifolds).
struct Row {
    // With `compoundBoxes`, each box is a compound of two boxes, as a body's shape is.
    explicit Row(bool pooled, bool compoundBoxes = false)
    {
        if (pooled) {
            pool.emplace();
            pool->Install(dispatcher, configuration);
        }
        world.setGravity(btVector3(0, 0, 0));
        for (int i = 0; i < 5; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(compoundBoxes ? static_cast<btCollisionShape*>(&pairOfBoxes) : &boxShape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(4.0f * float(i), 0, 0)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get(), 1, 2);
            boxes.push_back(std::move(o));
        }
        pairOfBoxes.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), &halfBoxShape);
        pairOfBoxes.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), &halfBoxShape);
        compound.addChildShape(btTransform::getIdentity(), &hullShape);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0.3f)), &cabShape);
        btVector3 inertia;
        compound.calculateLocalInertia(1.0f, inertia);
        body = std::make_unique<btRigidBody>(1.0f, nullptr, &compound, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-3, 0.2f, 0)));
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(2, 0, 0));
        body->setAngularVelocity(btVector3(0, 0.5f, 0));
        world.addRigidBody(body.get(), 2, 1);
    }

    ~Row()
    {
        world.removeRigidBody(body.get());
        for (auto& o : boxes)
            world.removeCollisionObject(o.get());
    }

    // Points in every manifold after the last step.
    int Points() const
    {
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher { &configuration };
    std::optional<CompoundAlgorithmPool> pool;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world { &dispatcher, &broadphase, &solver, &configuration };
    btBoxShape boxShape { btVector3(1, 1, 1) };
    btBoxShape halfBoxShape { btVector3(1, 0.5f, 1) };
    btCompoundShape pairOfBoxes;
    btBoxShape hullShape { btVector3(0.6f, 0.3f, 0.4f) };
    btSphereShape cabShape { 0.3f };
    btCompoundShape compound;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    std::unique_ptr<btRigidBody> body;
};

TEST(CompoundAlgorithmPoolTest, StepsExactlyAsBulletAloneWithOneAlgorithmForEveryPair)
{
    Row plain(false);
    Row pooled(true);
    int stepsTouching = 0;
    for (int step = 0; step < 600; ++step) { // 12 s at 2 m/s: past all five boxes
        plain.world.stepSimulation(0.02f, 0);
        pooled.world.stepSimulation(0.02f, 0);
        const btTransform& a = plain.body->getWorldTransform();
        const btTransform& b = pooled.body->getWorldTransform();
        ASSERT_EQ(a.getOrigin(), b.getOrigin()) << "step " << step;
        ASSERT_EQ(a.getRotation(), b.getRotation()) << "step " << step;
        ASSERT_EQ(plain.dispatcher.getNumManifolds(), pooled.dispatcher.getNumManifolds()) << "step " << step;
        ASSERT_EQ(plain.Points(), pooled.Points()) << "step " << step;
        stepsTouching += pooled.Points() > 0;
    }
    EXPECT_GT(stepsTouching, 100) << "the body did meet the boxes";
    EXPECT_GT(pooled.body->getWorldTransform().getOrigin().x(), 18.0f);
    // Its bounds overlap one box at a time: the algorithm of each ended pair served the next.
    EXPECT_EQ(pooled.pool->MadeCount(), 1u);
    EXPECT_EQ(pooled.pool->FreeCount(), pooled.pool->MadeCount()) << "every pair has ended";
}

TEST(CompoundAlgorithmPoolTest, ARemovedBodyHandsItsAlgorithmsBack)
{
    Row pooled(true);
    pooled.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 0, 0))); // in the first box
    pooled.world.stepSimulation(0.02f, 0);
    ASSERT_EQ(pooled.pool->MadeCount(), 1u);
    EXPECT_EQ(pooled.pool->FreeCount(), 0u);

    pooled.world.removeRigidBody(pooled.body.get());
    EXPECT_EQ(pooled.pool->FreeCount(), 1u);
    EXPECT_EQ(pooled.dispatcher.getNumManifolds(), 0) << "its children went with the pair";
    pooled.world.addRigidBody(pooled.body.get(), 2, 1);
    pooled.world.stepSimulation(0.02f, 0);
    EXPECT_EQ(pooled.pool->MadeCount(), 1u) << "taken again, not made";
    EXPECT_EQ(pooled.pool->FreeCount(), 0u);
    EXPECT_GT(pooled.Points(), 0);
}

// The paramedic against the car: both shapes are compounds. The pool serves that pair too, nested
// (each child of one meets the other as a compound), and it touches exactly when Bullet's own
// compound-against-compound algorithm says it does.
TEST(CompoundAlgorithmPoolTest, TwoCompoundsMeetThroughPooledAlgorithmsThatServeEveryPairInTurn)
{
    Row plain(false, true);
    Row pooled(true, true);
    int plainTouching = 0, pooledTouching = 0;
    std::size_t madeAfterFirstBox = 0;
    for (int step = 0; step < 600; ++step) {
        plain.world.stepSimulation(0.02f, 0);
        pooled.world.stepSimulation(0.02f, 0);
        plainTouching += plain.Points() > 0;
        pooledTouching += pooled.Points() > 0;
        if (pooled.body->getWorldTransform().getOrigin().x() < 2.0f)
            madeAfterFirstBox = pooled.pool->MadeCount();
    }
    EXPECT_GT(pooledTouching, 100) << "the body did meet the boxes";
    EXPECT_EQ(pooledTouching, plainTouching);
    EXPECT_GT(pooled.body->getWorldTransform().getOrigin().x(), 18.0f);
    ASSERT_GT(madeAfterFirstBox, 0u);
    EXPECT_EQ(pooled.pool->MadeCount(), madeAfterFirstBox) << "the first box's algorithms served the other four";
    EXPECT_EQ(pooled.pool->FreeCount(), pooled.pool->MadeCount()) << "every pair has ended";
}

} // namespace
