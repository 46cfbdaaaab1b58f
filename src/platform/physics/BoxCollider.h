#pragma once
// A box collider: Size is the full edge lengths in the object's local space (before scale).
#include "physics/Collider.h"

namespace Kiln {

class BoxCollider : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    bool Reshape(btCollisionShape& shape, const Vector3& scale) const override;

private:
    Vector3 _size { 1.0f };
};

} // namespace Kiln
