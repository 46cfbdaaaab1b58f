#pragma once
// Inside physics/ only: Bullet's dynamics world with the one question our manifold scan asks.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Kiln::PhysicsDetail {

// Continuous collision leaves "predictive" manifolds in the dispatcher's list until the next
// step; they describe where a fast body might hit, not a contact, so the scan skips them.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    bool IsPredictive(const btPersistentManifold* manifold) const
    {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == manifold)
                return true;
        return false;
    }
};

} // namespace Kiln::PhysicsDetail
