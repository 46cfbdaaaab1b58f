#pragma once
// A capsule collider along one local axis. Height is the full length, caps included; a height
// under two radii gives a sphere. Scale: the height by the axis' scale, the radius by the larger
// of the other two.
#include "physics/Collider.h"

#include <cstdint>

namespace Kiln {

enum class CapsuleAxis : std::uint8_t { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return _direction; }
    void SetDirection(CapsuleAxis direction);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleAxis _direction = CapsuleAxis::Y;
};

} // namespace Kiln
