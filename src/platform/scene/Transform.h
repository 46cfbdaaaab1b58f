#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are worked out
// from the parents when first read and kept until this transform, an ancestor or a parent link
// changes: most of a city stands still, and the same pose is read many times a frame (markers,
// the camera, physics, the UI).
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

    // The object's parent link changed (GameObject::SetParent calls this): every world value of
    // this subtree is worked out again on its next read. Local values and ChangeCount stay.
    void ParentChanged() { Forget(); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }

    // Local-to-world matrix (translation, rotation, scale of every ancestor).
    glm::mat4 LocalToWorld() const { return Matrix(); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

private:
    // Which world values are kept (bits of _kept). Each is worked out exactly as it would be from
    // scratch, in the same order of operations, so keeping one never changes a result by a bit.
    enum : std::uint8_t {
        KeptPosition = 1,
        KeptRotation = 2,
        KeptScale = 4,
        KeptMatrix = 8,
        KeptInverse = 16,
    };

    const glm::mat4& Matrix() const;
    const glm::mat4& InverseMatrix() const;
    // Drops the kept world values of this subtree. A transform keeps a value only once its parent
    // keeps the one it was worked out from, so one that keeps nothing has descendants that keep
    // nothing: the walk stops there, and setting an object many times in a frame walks its
    // subtree once.
    void Forget();

    void Changed()
    {
        ++_changeCount;
        if (_watched)
            ++_watchedChanges;
        Forget();
    }

    GameObject* _owner;
    Vector3 _localPosition { 0.0f };
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale { 1.0f };
    std::uint32_t _changeCount = 0;
    bool _watched = false;
    mutable std::uint8_t _kept = 0;
    mutable Vector3 _worldPosition { 0.0f };
    mutable Quaternion _worldRotation = Math::Identity();
    mutable Vector3 _worldScale { 1.0f };
    mutable glm::mat4 _localToWorld { 1.0f };
    mutable glm::mat4 _worldToLocal { 1.0f };
    inline static std::uint64_t _watchedChanges = 0;
};

} // namespace Kiln
