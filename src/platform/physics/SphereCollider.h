#pragma once
// A sphere collider; the radius is scaled by the largest axis of the object's world scale.
#include "physics/Collider.h"

namespace Kiln {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace Kiln
