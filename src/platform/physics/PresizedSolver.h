#pragma once
// Inside physics/ only: Bullet's sequential-impulse solver with its working arrays made up front.
//
// The solver keeps its arrays from step to step and grows them whenever a step has more bodies
// or contact points than any before: during play that is now and then (the car against a wall it
// has not touched that hard before), each time an allocation in the middle of a step. Reserved
// here for more than a city's step ever holds, they never grow.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace Kiln::PhysicsDetail {

class PresizedSolver final : public btSequentialImpulseConstraintSolver {
public:
    PresizedSolver(int bodies, int contactPoints)
    {
        m_tmpSolverBodyPool.reserve(bodies);
        m_tmpSolverContactConstraintPool.reserve(contactPoints);
        m_orderTmpConstraintPool.reserve(contactPoints);
        // Up to two friction directions per point (the second with anisotropic friction).
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * contactPoints);
        m_orderFrictionConstraintPool.reserve(2 * contactPoints);
    }
};

} // namespace Kiln::PhysicsDetail
