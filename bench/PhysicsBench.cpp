// Physics on a city-sized world: what our layer (transform sync, pair filter, manifold scan,
// events) costs on top of bare Bullet stepping the same world, and that a steady step allocates
// nothing, Bullet's own allocations included (bench/AllocationCounter.cpp counts them). Bare
// Bullet allocates about once every ten steps here: a compound algorithm's arrays for every pair
// a body starts to overlap, which our world keeps for reuse.
//
// The city: a 200 x 200 m ground, 150 buildings around a plaza, 4 district volumes and 36 small
// zones (triggers), 30 lying patients (small static capsules), a paramedic walking a circle
// through the zones with a pick-up reach (a trigger child), and an ambulance (two boxes) driving
// a wider circle.
#include "BenchWorld.h"

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kiln::Vector3;

// Steps one synthetic city in two worlds, the engine's and a plain Bullet one, to show what the
// engine's layer adds in time and allocations. City() works out the layout without randomness, and
// both worlds build from it and add a walker and a car. A Step moves both along their circles by
// the same angles and then runs the simulation once. The benchmarks warm a world up before
// measuring, two of them counting allocations in one world each, the last timing both worlds in
// turn.
constexpr float StepTime = Kiln::Time::FixedStep; // s
constexpr float WalkRadius = 25.0f; // m, around the plaza's centre
constexpr float WalkSpeed = 5.0f; // m/s
constexpr float DriveRadius = 32.0f;
constexpr float DriveSpeed = 10.0f;
constexpr int WarmSteps = 3000; // a little over two laps of the walk: pair lists and pools at their peak

struct Box {
    Vector3 centre;
    Vector3 size;
    bool trigger;
};

struct Layout {
    std::vector<Box> boxes; // ground, buildings, districts, zones
    std::vector<Vector3> patients;
};

Layout City()
{
    Layout city;
    // One metre thick and centred half a metre down, so the ground's top is at y = 0, the level
    // the other heights are measured from.
    city.boxes.push_back({ { 0, -0.5f, 0 }, { 200, 1, 200 }, false });
    // Buildings on a 13 m grid, leaving a plaza of 40 m around the centre for the walk and drive.
    for (int i = 0; i < 15 && city.boxes.size() < 151; ++i)
        for (int k = 0; k < 15 && city.boxes.size() < 151; ++k) {
            // The grid has 225 points and the plaza test drops 37, which leaves more than the 150
            // buildings wanted. The cap of 151 boxes, ground included, therefore ends the fill at
            // i = 12 (x = 65) after seven buildings, and the columns at x = 78 and 91 stay empty.
            const float x = -91.0f + 13.0f * static_cast<float>(i);
            const float z = -91.0f + 13.0f * static_cast<float>(k);
            if (std::sqrt(x * x + z * z) < 42.0f)
                continue;
            // Heights run from 8 to 19 m and depend on the indices alone, so both worlds get the
            // same buildings: i = 0, k = 5 gives 15 % 12 = 3, so 11 m, centred at 5.5 to stand on
            // the ground.
            const float height = 8.0f + static_cast<float>((i * 7 + k * 3) % 12);
            city.boxes.push_back({ { x, height * 0.5f, z }, { 9, height, 9 }, false });
        }
    // Four district volumes, one per quadrant: both bodies are always inside one of them.
    for (int q = 0; q < 4; ++q) {
        // Bit 0 of q picks the side in x and bit 1 the side in z, so q = 2 is centred at (-50,
        // 50). The volumes meet along the axes, where a body passes from one to the next.
        const float x = (q & 1) ? 50.0f : -50.0f;
        const float z = (q & 2) ? 50.0f : -50.0f;
        city.boxes.push_back({ { x, 5, z }, { 100, 10, 100 }, true });
    }
    // Zones: 24 on the walk, 12 on the drive.
    for (int i = 0; i < 36; ++i) {
        const bool onWalk = i < 24;
        const float radius = onWalk ? WalkRadius : DriveRadius;
        // The drive's zones need no offset for starting at i = 24: the angle there is 4 pi, the
        // same place as 0, and the next ones follow 30 degrees apart.
        const float angle = 2.0f * Kiln::Math::Pi * static_cast<float>(i) / (onWalk ? 24.0f : 12.0f);
        city.boxes.push_back({ { radius * std::cos(angle), 1, radius * std::sin(angle) }, { 4, 2, 4 }, true });
    }
    // Patients lying 3 m inside the walk.
    for (int i = 0; i < 30; ++i) {
        // All lie along z. The one at 90 degrees points at the walk and ends 22.8 m from the
        // centre, still 2.2 m short of it, so the 1.5 m reach passes by without touching.
        const float angle = 2.0f * Kiln::Math::Pi * static_cast<float>(i) / 30.0f;
        city.patients.push_back(
            { (WalkRadius - 3.0f) * std::cos(angle), 0.25f, (WalkRadius - 3.0f) * std::sin(angle) });
    }
    return city;
}

Vector3 OnCircle(float radius, float angle, float y)
{
    return { radius * std::cos(angle), y, radius * std::sin(angle) };
}
// The unit direction in which OnCircle moves as the angle grows: at angle 0 the body is on the x
// axis and heads along +z.
Vector3 Tangent(float angle)
{
    return { -std::sin(angle), 0.0f, std::cos(angle) };
}

// The city in our engine, driven through Rigidbody the way the game drives it.
struct EngineCity {
    Bench::World world;
    // Refers into world, so it has to stay declared after it.
    Kiln::PhysicsWorld& physics = world.engine.Physics();
    Kiln::Rigidbody* walker = nullptr;
    Kiln::Rigidbody* car = nullptr;
    float walkAngle = 0.0f;
    float driveAngle = 0.0f;

    EngineCity()
    {
        const Layout city = City();
        Kiln::Scene& scene = world.scene;
        for (const Box& b : city.boxes) {
            Kiln::GameObject& o = scene.CreateObject("static");
            o.Transform().SetPosition(b.centre);
            auto& box = o.AddComponent<Kiln::BoxCollider>();
            box.SetSize(b.size);
            box.SetIsTrigger(b.trigger);
        }
        for (const Vector3& p : city.patients) {
            Kiln::GameObject& o = scene.CreateObject("patient");
            o.Transform().SetPosition(p);
            auto& capsule = o.AddComponent<Kiln::CapsuleCollider>();
            capsule.SetDirection(Kiln::CapsuleAxis::Z);
            capsule.SetRadius(0.25f);
            capsule.SetHeight(1.6f);
        }

        Kiln::GameObject& medic = scene.CreateObject("paramedic");
        medic.Transform().SetPosition(OnCircle(WalkRadius, 0.0f, 0.9f));
        walker = &medic.AddComponent<Kiln::Rigidbody>();
        walker->SetMass(70.0f);
        walker->SetRotationLocks({ true, false, true });
        walker->SetMoveDriven(true);
        auto& capsule = medic.AddComponent<Kiln::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        Kiln::GameObject& reach = scene.CreateObject("reach", &medic);
        auto& sphere = reach.AddComponent<Kiln::SphereCollider>();
        sphere.SetRadius(1.5f);
        sphere.SetIsTrigger(true);

        Kiln::GameObject& ambulance = scene.CreateObject("ambulance");
        ambulance.Transform().SetPosition(OnCircle(DriveRadius, 0.0f, 0.8f));
        car = &ambulance.AddComponent<Kiln::Rigidbody>();
        car->SetMass(1500.0f);
        car->SetRotationLocks({ true, false, true });
        car->SetMoveDriven(true);
        ambulance.AddComponent<Kiln::BoxCollider>().SetSize({ 2.0f, 1.0f, 4.5f });
        Kiln::GameObject& cab = scene.CreateObject("cab", &ambulance);
        cab.Transform().SetLocalPosition({ 0, 0.9f, 1.2f });
        cab.AddComponent<Kiln::BoxCollider>().SetSize({ 2.0f, 0.8f, 2.0f });
    }

    void Step()
    {
        walkAngle += WalkSpeed / WalkRadius * StepTime;
        driveAngle += DriveSpeed / DriveRadius * StepTime;
        // The target keeps the body's present height, so only the horizontal place is prescribed
        // and falling is left to the physics.
        walker->MovePosition(OnCircle(WalkRadius, walkAngle, walker->Position().y));
        walker->MoveRotation(Kiln::Math::LookRotation(Tangent(walkAngle)));
        // The car is steered by velocity, not by place: it goes round because its heading turns at
        // 10 / 32 = 0.3125 rad/s. Its vertical speed is carried over, or gravity would be wiped
        // out at each step.
        car->SetVelocity(Tangent(driveAngle) * DriveSpeed + Vector3(0, car->Velocity().y, 0));
        car->MoveRotation(Kiln::Math::LookRotation(Tangent(driveAngle)));
        physics.Step(StepTime);
        physics.DispatchEvents();
    }
};

// The same city in a bare Bullet world: the same objects, groups and motions, none of our layer.
struct BareCity {
    // Declaration order matters down to world: the dispatcher takes the configuration's address,
    // and the world takes the addresses of all four.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher { &configuration };
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world { &dispatcher, &broadphase, &solver, &configuration };
    // Bullet keeps raw pointers to shapes, so these vectors own what the world and the compounds
    // use. Growing them moves the owners, not the objects, and the pointers stay good.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btCompoundShape> walkerShape, carShape;
    std::unique_ptr<btRigidBody> walker, car;
    btCollisionObject* reach = nullptr;
    float walkAngle = 0.0f;
    float driveAngle = 0.0f;

    // Bullet pairs two objects only if each one's group is in the other's mask. Statics accept
    // Body alone, so buildings, ground and volumes never pair with each other, though many of them
    // overlap.
    static constexpr int Static = 1;
    static constexpr int Body = 2;

    btCollisionObject& AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& at, bool trigger)
    {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        // Set before the object is added, because adding it computes the bounds that the
        // broadphase files it under.
        o->setWorldTransform(at);
        o->setCollisionFlags(
            btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // A sleeping object is not active, and with forced updates turned off in the constructor
        // Bullet then skips its bounds in each step. A static moved later would keep its old
        // bounds.
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), Static, Body);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
        return *objects.back();
    }

    std::unique_ptr<btRigidBody> AddBody(btCompoundShape& shape, float mass, const Vector3& at)
    {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor(btVector3(0, 1, 0));
        // Bullet multiplies the two frictions of a contact, so zero here makes every contact of
        // the body frictionless and the ground does not brake the set velocities.
        body->setFriction(0.0f);
        world.addRigidBody(body.get(), Body, Static | Body);
        return body;
    }

    BareCity()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        const Layout city = City();
        // Bullet's box takes half extents, hence the 0.5.
        for (const Box& b : city.boxes)
            AddStatic(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f),
                btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)), b.trigger);
        for (const Vector3& p : city.patients)
            AddStatic(std::make_unique<btCapsuleShapeZ>(0.25f, 1.1f),
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)), false);

        // Bullet's capsule height leaves out the round ends: 1.8 - 2 * 0.4 = 1.0, and for the
        // patients above 1.6 - 2 * 0.25 = 1.1.
        auto capsule = std::make_unique<btCapsuleShape>(0.4f, 1.0f);
        walkerShape = std::make_unique<btCompoundShape>();
        walkerShape->addChildShape(btTransform::getIdentity(), capsule.get());
        shapes.push_back(std::move(capsule));
        walker = AddBody(*walkerShape, 70.0f, OnCircle(WalkRadius, 0.0f, 0.9f));

        auto hull = std::make_unique<btBoxShape>(btVector3(1.0f, 0.5f, 2.25f));
        auto cab = std::make_unique<btBoxShape>(btVector3(1.0f, 0.4f, 1.0f));
        carShape = std::make_unique<btCompoundShape>();
        carShape->addChildShape(btTransform::getIdentity(), hull.get());
        carShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 1.2f)), cab.get());
        shapes.push_back(std::move(hull));
        shapes.push_back(std::move(cab));
        car = AddBody(*carShape, 1500.0f, OnCircle(DriveRadius, 0.0f, 0.8f));

        auto sphere = std::make_unique<btSphereShape>(1.5f);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(sphere.get());
        // Kinematic, as Step places it by hand, and without contact response, so it is detected by
        // what it overlaps but pushes nothing.
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o.get(), Body, Static | Body);
        reach = o.get();
        shapes.push_back(std::move(sphere));
        objects.push_back(std::move(o));
    }

    // The bodies and objects are destroyed before the world, being declared after it, so they must
    // leave it here or its own destructor would reach freed memory.
    ~BareCity()
    {
        world.removeRigidBody(walker.get());
        world.removeRigidBody(car.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    void Step()
    {
        walkAngle += WalkSpeed / WalkRadius * StepTime;
        driveAngle += DriveSpeed / DriveRadius * StepTime;
        const btVector3 from = walker->getWorldTransform().getOrigin();
        const Vector3 to = OnCircle(WalkRadius, walkAngle, from.y());
        // The velocity that covers the remaining distance in exactly one step, so a deviation from
        // the circle is made up in the next step instead of adding up.
        walker->setLinearVelocity(
            btVector3((to.x - from.x()) / StepTime, walker->getLinearVelocity().y(), (to.z - from.z()) / StepTime));
        const Vector3 d = Tangent(driveAngle) * DriveSpeed;
        car->setLinearVelocity(btVector3(d.x, car->getLinearVelocity().y(), d.z));
        // Bullet looks for collisions before it moves the bodies, so copying the pose just before
        // the step tests the reach exactly where the walker is.
        reach->setWorldTransform(walker->getWorldTransform());
        // Zero substeps makes Bullet take one step of the given length, with no time carried over
        // between calls.
        world.stepSimulation(StepTime, 0);
    }
};

void PhysicsCityStep(benchmark::State& state)
{
    EngineCity city;
    for (int i = 0; i < WarmSteps; ++i)
        city.Step();
    // Opened after the warm-up, so building the city and filling the pools are not counted.
    Bench::AllocationScope allocations;
    for (auto _ : state)
        city.Step();
    Bench::ReportAllocations(state, allocations);
    state.counters["touching"] = static_cast<double>(city.physics.TouchingPairCount());
}
BENCHMARK(PhysicsCityStep);

void PhysicsCityBareBulletStep(benchmark::State& state)
{
    BareCity city;
    for (int i = 0; i < WarmSteps; ++i)
        city.Step();
    Bench::AllocationScope allocations;
    for (auto _ : state)
        city.Step();
    Bench::ReportAllocations(state, allocations);
}
BENCHMARK(PhysicsCityBareBulletStep);

// Both worlds stepped in turn, each step timed on its own, so machine noise hits both alike.
void PhysicsCityEngineOverBare(benchmark::State& state)
{
    EngineCity ours;
    BareCity bare;
    for (int i = 0; i < WarmSteps; ++i) {
        ours.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime {}, bareTime {};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        bare.Step();
        const auto t2 = Clock::now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count();
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count();
    // The totals are divided by the iterations, but the ratio below needs no division as both
    // worlds took the same number of steps: 3000 and 2000 us over 100 iterations show as 30, 20
    // and 1.5.
    state.counters["engine_us"] = benchmark::Counter(engineUs, benchmark::Counter::kAvgIterations);
    state.counters["bare_us"] = benchmark::Counter(bareUs, benchmark::Counter::kAvgIterations);
    state.counters["engine/bare"] = bareUs > 0.0 ? engineUs / bareUs : 0.0;
}
BENCHMARK(PhysicsCityEngineOverBare);

} // namespace
