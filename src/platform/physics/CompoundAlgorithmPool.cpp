#include "physics/CompoundAlgorithmPool.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cassert>

namespace Kiln::PhysicsDetail {

// Bullet's compound algorithm, bound to one pair at a time. Its scratch arrays are reset on every
// call, as they are for a pair that lasts many steps, so a reused one behaves as a new one.
class ReusableCompoundAlgorithm final : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    // What the constructor does, keeping the arrays' memory.
    void Bind(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
        const btCollisionObjectWrapper* body1, bool swapped)
    {
        m_dispatcher = info.m_dispatcher1;
        m_isSwapped = swapped;
        m_sharedManifold = info.m_manifold;
        m_ownsManifold = false;
        const btCollisionObjectWrapper* compound = swapped ? body1 : body0;
        m_compoundShapeRevision
            = static_cast<const btCompoundShape*>(compound->getCollisionShape())->getUpdateRevision();
        preallocateChildAlgorithms(body0, body1);
    }

    // What the destructor does: the children go back to the dispatcher.
    void Unbind()
    {
        removeChildAlgorithms();
        m_childCollisionAlgorithms.resize(0); // keeps the capacity
    }
};

namespace {

// What a pair holds: made in the dispatcher's own algorithm pool like any algorithm, and
// destroyed by the pair cache when the pair ends, which hands the real one back.
class PooledCompoundAlgorithm final : public btCollisionAlgorithm {
public:
    PooledCompoundAlgorithm(
        const btCollisionAlgorithmConstructionInfo& info, CompoundAlgorithmPool& pool, ReusableCompoundAlgorithm& inner)
        : btCollisionAlgorithm(info)
        , _pool(&pool)
        , _inner(&inner)
    {
    }
    ~PooledCompoundAlgorithm() override { _pool->Return(*_inner); }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
        const btDispatcherInfo& info, btManifoldResult* result) override
    {
        _inner->processCollision(body0, body1, info, result);
    }
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
        btManifoldResult* result) override
    {
        return _inner->calculateTimeOfImpact(body0, body1, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { _inner->getAllContactManifolds(manifolds); }

private:
    CompoundAlgorithmPool* _pool;
    ReusableCompoundAlgorithm* _inner;
};

} // namespace

struct CompoundAlgorithmPool::Create final : btCollisionAlgorithmCreateFunc {
    Create(CompoundAlgorithmPool& owner, bool isSwapped)
        : pool(&owner)
        , swapped(isSwapped)
    {
    }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) override
    {
        ReusableCompoundAlgorithm& inner = pool->Take(info, body0, body1, swapped);
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PooledCompoundAlgorithm));
        return new (memory) PooledCompoundAlgorithm(info, *pool, inner);
    }

    CompoundAlgorithmPool* pool;
    bool swapped;
};

CompoundAlgorithmPool::CompoundAlgorithmPool()
    : _create(std::make_unique<Create>(*this, false))
    , _createSwapped(std::make_unique<Create>(*this, true))
{
}

CompoundAlgorithmPool::~CompoundAlgorithmPool()
{
    assert(_free.size() == _made.size() && "a pair still holds a compound algorithm");
}

void CompoundAlgorithmPool::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
{
    // The configuration answers with one shared function for "the first is a compound" and one
    // for "the second is"; wherever it would use them, ours go instead.
    btCollisionAlgorithmCreateFunc* compoundFirst
        = configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    btCollisionAlgorithmCreateFunc* compoundSecond
        = configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    for (int a = 0; a < MAX_BROADPHASE_COLLISION_TYPES; ++a)
        for (int b = 0; b < MAX_BROADPHASE_COLLISION_TYPES; ++b) {
            btCollisionAlgorithmCreateFunc* made = configuration.getCollisionAlgorithmCreateFunc(a, b);
            if (made == compoundFirst)
                dispatcher.registerCollisionCreateFunc(a, b, _create.get());
            else if (made == compoundSecond)
                dispatcher.registerCollisionCreateFunc(a, b, _createSwapped.get());
        }
    // Two compounds meet through the same algorithm, nested: the first's children each meet the
    // second as a compound. Bullet's own algorithm for the pair makes a child pair cache for
    // every new pair, and grows it again when the pair ends.
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, _create.get());
}

ReusableCompoundAlgorithm& CompoundAlgorithmPool::Take(const btCollisionAlgorithmConstructionInfo& info,
    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped)
{
    if (!_free.empty()) {
        ReusableCompoundAlgorithm& reused = *_free.back();
        _free.pop_back();
        reused.Bind(info, body0, body1, swapped);
        return reused;
    }
    _made.push_back(std::make_unique<ReusableCompoundAlgorithm>(info, body0, body1, swapped));
    _free.reserve(_made.size()); // so that Return never allocates
    return *_made.back();
}

void CompoundAlgorithmPool::Return(ReusableCompoundAlgorithm& algorithm)
{
    algorithm.Unbind();
    _free.push_back(&algorithm);
}

} // namespace Kiln::PhysicsDetail
