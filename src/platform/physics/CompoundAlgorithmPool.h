#pragma once
// Inside physics/ only: keeps Bullet's compound collision algorithms for reuse.
//
// Every body's shape is a compound (physics/Rigidbody.h), and Bullet makes a compound algorithm
// for every pair a body's bounds start to overlap. Each new one allocates its child table and its
// scratch arrays, and gives them back when the pair ends: a walker crossing a city did that every
// few steps. Installed on a dispatcher, this pool keeps ended algorithms with their arrays and
// hands them to the next pair, so steady play allocates only when more pairs overlap at once than
// ever before. Pairs of two compounds (the paramedic against the car) go through it as well.
#include <cstddef>
#include <memory>
#include <vector>

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObjectWrapper;
struct btCollisionAlgorithmConstructionInfo;

namespace Kiln::PhysicsDetail {

class ReusableCompoundAlgorithm;

class CompoundAlgorithmPool {
public:
    CompoundAlgorithmPool();
    // Every algorithm must be back: the dispatcher's pairs go before the pool does.
    ~CompoundAlgorithmPool();
    CompoundAlgorithmPool(const CompoundAlgorithmPool&) = delete;
    CompoundAlgorithmPool& operator=(const CompoundAlgorithmPool&) = delete;

    // Routes compound-against-anything pairs of `dispatcher` through this pool, in place of
    // what `configuration` would make for them.
    void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

    // An algorithm for a new pair; `swapped` when the compound is the pair's second object.
    ReusableCompoundAlgorithm& Take(const btCollisionAlgorithmConstructionInfo& info,
        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped);
    // The pair ended: its algorithm lets go of its children and waits for the next pair.
    void Return(ReusableCompoundAlgorithm& algorithm);

    std::size_t MadeCount() const { return _made.size(); }
    std::size_t FreeCount() const { return _free.size(); }

private:
    struct Create;
    std::vector<std::unique_ptr<ReusableCompoundAlgorithm>> _made;
    std::vector<ReusableCompoundAlgorithm*> _free;
    std::unique_ptr<Create> _create;
    std::unique_ptr<Create> _createSwapped;
};

} // namespace Kiln::PhysicsDetail
