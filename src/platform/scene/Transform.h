#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are derived
// on read by walking up the parents (trees in this game are shallow).
#include "math/Math.h"

#include <cstdint>

namespace Kiln {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner)
        : _owner(&owner)
    {
    }

    GameObject& Object() const { return *_owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p)
    {
        _localPosition = p;
        Changed();
    }
    void SetLocalRotation(const Quaternion& q)
    {
        _localRotation = q;
        Changed();
    }
    void SetLocalScale(const Vector3& s)
    {
        _localScale = s;
        Changed();
    }

    // Bumped by every setter, whether or not the value differs; never by a parent's change.
    // Whoever caches something worked out from the local values compares it with the count it
    // saw, instead of the values themselves.
    std::uint32_t ChangeCount() const { return _changeCount; }

    // Watched transforms (those on the way to the root of a static collider) also bump one
    // process-wide count when set or re-parented, so that the physics world tells "no static
    // collider can have moved" from a single comparison. Watching is never undone: a transform
    // watched for nothing only makes that comparison fail more often.
    void Watch() { _watched = true; }
    bool IsWatched() const { return _watched; }
    static std::uint64_t WatchedChanges() { return _watchedChanges; }
    static void NoteWatchedChange() { ++_watchedChanges; }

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
    Vector3 _localPosition { 0.0f };
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale { 1.0f };
    std::uint32_t _changeCount = 0;
    bool _watched = false;
    inline static std::uint64_t _watchedChanges = 0;

    void Changed()
    {
        ++_changeCount;
        if (_watched)
            ++_watchedChanges;
    }
};

} // namespace Kiln
