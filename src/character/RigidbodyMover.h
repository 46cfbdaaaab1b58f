#pragma once
// RigidbodyMover: turns a direction and a speed into one physics step's move of the rigid body on
// its own object, along the surface it last touched.
//
// The direction is scaled by 1.01 and the part along the last contact normal is taken off (the
// normal part itself is not scaled), so on flat ground the body walks at 1.01 x speed, into a wall
// met head-on only 0.01 x speed is left as a push, and along a wall the full 1.01 x speed. Until
// the first contact the normal is zero and the direction is used as 1.01 x direction.
//
// The normal is the first contact point's of every contact report that begins or stays; with
// several touching colliders the report handled last in a step wins, and a report without points
// leaves it as it was.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {
class Rigidbody;
}

namespace Orv::Wardhopper {

class RigidbodyMover : public Kiln::Component {
public:
    // Call inside a physics step: moves the body by direction-along-surface x (step length x
    // speed) in that step. Speed in world units per second.
    void DoMovement(const Kiln::Vector3& direction, float speed);
    // Call inside a physics step: the body turns to `rotation` in that step.
    void DoRotation(const Kiln::Quaternion& rotation);

    // Read-outs of the last move.
    Kiln::Vector3 DirectionAlongSurface() const { return _directionAlongSurface; }
    Kiln::Vector3 DeltaMovement() const { return _deltaMovement; }
    Kiln::Vector3 Normal() const { return _normal; }

    // Factor on the wanted direction before the surface's part is taken off.
    static constexpr float DirectionScale = 1.01f;

    void Awake() override;
    void OnCollisionEnter(const Kiln::Collision& collision) override;
    void OnCollisionStay(const Kiln::Collision& collision) override;

private:
    void TakeNormal(const Kiln::Collision& collision);

    Kiln::Rigidbody* _rigidbody = nullptr;
    Kiln::Vector3 _directionAlongSurface { 0.0f };
    Kiln::Vector3 _deltaMovement { 0.0f };
    Kiln::Vector3 _normal { 0.0f };
};

} // namespace Orv::Wardhopper
