/*
 * Tests ComponentPool and ComponentPoolDictionary inside the fixture's scene. The tests hand the
 * pool a factory that records what it makes in a vector, so the vector's size shows when the pool
 * made something and its order shows which component comes out. Idle components must be switched
 * off and get no updates. Both pools are expected to hand out the component that came in last and,
 * after the first fill, to call the factory only when nothing is idle.
 */
#include "patients/ComponentPool.h"
#include "patients/ComponentPoolDictionary.h"

#include "scene/Scene.h"
#include "support/EngineFixture.h"

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Counts its updates, which shows whether the engine ran it in a frame.
struct Pooled final : Kiln::Component {
    int updates = 0;
    void Update() override { ++updates; }
};

using PooledPool = Orv::Wardhopper::ComponentPool<Pooled>;

enum class Kind { Common, Rare, Epic };
using PooledByKind = Orv::Wardhopper::ComponentPoolDictionary<Kind, Pooled>;

// Remembers every component a factory made, in order, so a test can see what the pool did.
class ComponentPoolFixture : public Kiln::Testing::EngineFixture {
protected:
    // The returned factory holds made by reference and name by value, so the vector must outlive
    // every use of the pool that calls it. The object's number is the size before the push: the
    // first is pooled0, the same as its index in made.
    PooledPool::FactoryMethod Factory(std::vector<Pooled*>& made, std::string name = "pooled")
    {
        return [this, &made, name] {
            Kiln::GameObject& object = Make(name + std::to_string(made.size()));
            Pooled* component = &object.AddComponent<Pooled>();
            made.push_back(component);
            return component;
        };
    }

    static bool Active(const Pooled* p) { return p->Object().ActiveInHierarchy(); }

    std::vector<Pooled*> made;
};

// The class name becomes the suite name. It is not the pool itself, which the tests reach through
// the alias PooledPool.
class ComponentPool : public ComponentPoolFixture { };
class ComponentPoolDictionary : public ComponentPoolFixture { };

TEST_F(ComponentPool, MakesItsSizeInAdvanceAllSwitchedOff)
{
    PooledPool pool(Factory(made), 3);

    ASSERT_EQ(made.size(), 3u);
    for (Pooled* p : made) {
        EXPECT_FALSE(Active(p));
        EXPECT_FALSE(p->IsRunning());
    }
    RunFrames(2);
    for (Pooled* p : made)
        EXPECT_EQ(p->updates, 0);
}

TEST_F(ComponentPool, TakesTheOneMadeLastFirstThenMakesMoreWhenDry)
{
    PooledPool pool(Factory(made), 3);

    std::vector<Pooled*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(pool.Take());

    EXPECT_EQ(made.size(), 3u) << "idle components were left; nothing should have been made";
    // The first fill stored made[0], made[1], made[2] in that order, so taking runs backwards.
    EXPECT_EQ(taken, (std::vector<Pooled*>{made[2], made[1], made[0]}));
    for (Pooled* p : taken) {
        EXPECT_TRUE(Active(p));
        EXPECT_TRUE(p->IsRunning());
    }

    Pooled* extra = pool.Take();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(extra, made[3]);
    EXPECT_TRUE(Active(extra));
}

TEST_F(ComponentPool, EmptyPoolMakesOneNewComponentPerTake)
{
    PooledPool pool(Factory(made), 0);
    EXPECT_TRUE(made.empty());

    Pooled* first = pool.Take();
    ASSERT_EQ(made.size(), 1u);
    Pooled* second = pool.Take();
    ASSERT_EQ(made.size(), 2u);

    EXPECT_NE(first, second);
    EXPECT_TRUE(Active(first));
    EXPECT_TRUE(Active(second));
}

// Both are taken before either is returned, else the second Take would hand out a again. Returned
// in the order a, b, they come out b, a.
TEST_F(ComponentPool, ReturnedComponentsComeBackLastInFirstOutWithoutMakingNew)
{
    PooledPool pool(Factory(made), 0);
    Pooled* a = pool.Take();
    Pooled* b = pool.Take();

    pool.Return(a);
    pool.Return(b);
    EXPECT_FALSE(Active(a));
    EXPECT_FALSE(Active(b));
    EXPECT_FALSE(a->IsRunning());

    EXPECT_EQ(pool.Take(), b);
    EXPECT_EQ(pool.Take(), a);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_TRUE(Active(a));
    EXPECT_TRUE(Active(b));
}

TEST_F(ComponentPool, OnlyTakenComponentsRunInTheFrame)
{
    PooledPool pool(Factory(made), 3);
    Pooled* taken = pool.Take();
    RunFrames(3);
    // With 3 made in advance, Take gives made[2]. Three updates in three frames mean it runs from
    // the first frame after it was taken.
    EXPECT_EQ(taken->updates, 3);
    EXPECT_EQ(made[0]->updates, 0);
    EXPECT_EQ(made[1]->updates, 0);

    pool.Return(taken);
    RunFrames(2);
    EXPECT_EQ(taken->updates, 3);
}

TEST_F(ComponentPool, NegativeSizeIsOutOfRangeAndMakesNothing)
{
    for (int size : {-1, -100, INT_MIN}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(PooledPool(Factory(made), size), std::out_of_range);
        EXPECT_TRUE(made.empty());
    }
}

TEST_F(ComponentPool, ObjectsOutliveThePool)
{
    const std::size_t before = scene->ObjectCount();
    {
        PooledPool pool(Factory(made), 2);
        pool.Take();
    }
    // Ending the scope destroys the pool and neither object; made[1] was taken and stays on,
    // made[0] was idle and stays off.
    EXPECT_EQ(scene->ObjectCount(), before + 2);
    EXPECT_TRUE(Active(made[1]));
    EXPECT_FALSE(Active(made[0]));
}

// The way owners use it: the pool is filled from a component's creation hook while the scene loads.
struct PoolOwner final : Kiln::Component {
    std::vector<Pooled*> made;
    std::unique_ptr<PooledPool> pool;
    void Awake() override
    {
        // The constructor calls the factory four times before pool is assigned, so the factory may
        // use made but not pool. It holds this, so the owner must live as long as the pool is
        // used.
        pool = std::make_unique<PooledPool>(
            [this]() -> Pooled* {
                Kiln::GameObject& o = Object().OwnerScene().CreateObject("pooled", &Object());
                Pooled* p = &o.AddComponent<Pooled>();
                made.push_back(p);
                return p;
            },
            4);
    }
};

TEST_F(ComponentPool, FilledFromAnOwnersAwakeDuringASceneBuild)
{
    PoolOwner* owner = nullptr;
    scene->Build([&] { owner = &Make("owner").AddComponent<PoolOwner>(); });
    ASSERT_NE(owner->pool, nullptr);
    ASSERT_EQ(owner->made.size(), 4u);
    // Runs a frame first, so that a component that started late would show up as active or
    // updated.
    RunFrames(1);
    for (Pooled* p : owner->made) {
        EXPECT_FALSE(Active(p));
        EXPECT_EQ(p->updates, 0);
    }

    Pooled* taken = owner->pool->Take();
    EXPECT_EQ(taken, owner->made.back());
    RunFrames(1);
    EXPECT_EQ(taken->updates, 1);
}

TEST_F(ComponentPoolDictionary, KeepsASeparatePoolPerKey)
{
    std::vector<Pooled*> common;
    std::vector<Pooled*> rare;
    PooledByKind pools(3);
    pools.Add(Kind::Common, Factory(common, "common"), 2);
    pools.Add(Kind::Rare, Factory(rare, "rare"), 1);

    // Common was filled with two, so common[1] comes first; common[0] is still there at the end,
    // which shows that Rare's traffic left this pool alone.
    EXPECT_EQ(pools.Take(Kind::Common), common[1]);
    Pooled* r = pools.Take(Kind::Rare);
    EXPECT_EQ(r, rare[0]);
    EXPECT_TRUE(Active(r));

    // Rare's pool is dry now; taking makes a rare one, not a common one.
    Pooled* r2 = pools.Take(Kind::Rare);
    EXPECT_EQ(rare.size(), 2u);
    EXPECT_EQ(common.size(), 2u);
    EXPECT_EQ(r2, rare[1]);

    pools.Return(Kind::Rare, r);
    EXPECT_FALSE(Active(r));
    EXPECT_EQ(pools.Take(Kind::Rare), r);
    EXPECT_EQ(pools.Take(Kind::Common), common[0]);
}

TEST_F(ComponentPoolDictionary, AddingUnderTheSameKeyReplacesThePool)
{
    std::vector<Pooled*> first;
    std::vector<Pooled*> second;
    PooledByKind pools(1);
    pools.Add(Kind::Epic, Factory(first, "first"), 2);
    pools.Add(Kind::Epic, Factory(second, "second"), 1);

    // The new pool has one component ready, so the first Take gives second[0] and the next makes
    // second[1].
    EXPECT_EQ(pools.Take(Kind::Epic), second[0]);
    Pooled* made = pools.Take(Kind::Epic);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(made, second[1]);

    // The first pool's components were never handed out and stay switched off in the scene.
    EXPECT_EQ(first.size(), 2u);
    for (Pooled* p : first)
        EXPECT_FALSE(Active(p));
}

TEST_F(ComponentPoolDictionary, MissingKeyIsOutOfRangeAndChangesNothing)
{
    std::vector<Pooled*> common;
    PooledByKind pools(0); // the count is a hint: more pools than it may be added
    pools.Add(Kind::Common, Factory(common), 2);
    Pooled* out = pools.Take(Kind::Common);

    EXPECT_THROW(pools.Take(Kind::Rare), std::out_of_range);
    // out belongs to Common; the wrong key has to be refused before the component is touched.
    EXPECT_THROW(pools.Return(Kind::Epic, out), std::out_of_range);

    EXPECT_TRUE(Active(out)) << "a failed Return must not switch the component off";
    EXPECT_EQ(common.size(), 2u);
    EXPECT_EQ(pools.Take(Kind::Common), common[0]);
    pools.Return(Kind::Common, out);
    EXPECT_EQ(pools.Take(Kind::Common), out);
    EXPECT_EQ(common.size(), 2u);
}

TEST_F(ComponentPoolDictionary, NegativeCountsAreOutOfRange)
{
    EXPECT_THROW(PooledByKind(-1), std::out_of_range);

    std::vector<Pooled*> kept;
    std::vector<Pooled*> rejected;
    PooledByKind pools(1);
    pools.Add(Kind::Common, Factory(kept, "kept"), 1);
    // Fails after a pool for Common exists, so the test can see both that no component was made
    // and that the old pool is still in use.
    EXPECT_THROW(pools.Add(Kind::Common, Factory(rejected, "rejected"), -1), std::out_of_range);

    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(pools.Take(Kind::Common), kept[0]) << "a failed Add must leave the pool stored before";
}

} // namespace
