#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are derived
// on read by walking up the parents (trees in this game are shallow).
#include "math/Math.h"

namespace Kiln {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& Object() const { return *_owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    void SetLocalRotation(const Quaternion& q) { _localRotation = q; }
    void SetLocalScale(const Vector3& s) { _localScale = s; }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }

    // Local-to-world matrix (translation, rotation, scale of every ancestor).
    glm::mat4 LocalToWorld() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

private:
    GameObject* _owner;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale{1.0f};
};

} // namespace Kiln
