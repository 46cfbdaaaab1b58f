/*
 * Works out world position, rotation, scale and matrices on demand from the local values and the
 * parent chain. Results that depend on a parent are kept, with a bit in _kept to say so, until
 * Forget clears the bits down the subtree. The world setters store only local values, converted
 * through the parent.
 */
#include "scene/Transform.h"

#include "scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {

Transform* Transform::Parent() const
{
    GameObject* p = _owner->Parent();
    return p ? &p->Transform() : nullptr;
}

void Transform::Forget()
{
    // Working out a child's kept result leaves a bit set on its parent, so no bits here means
    // nothing below is kept and the walk can end.
    if (_kept == 0)
        return;
    _kept = 0;
    for (GameObject* child : _owner->Children())
        child->Transform().Forget();
}

Vector3 Transform::Position() const
{
    const Transform* parent = Parent();
    if (!parent)
        return _localPosition;
    if (!(_kept & KeptPosition)) {
        // A local (1, 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 gives (12, 0, 0).
        _worldPosition = Vector3(parent->Matrix() * glm::vec4(_localPosition, 1.0f));
        _kept |= KeptPosition;
    }
    return _worldPosition;
}

Quaternion Transform::Rotation() const
{
    // A root marks its rotation (and scale) as kept although it keeps nothing: a child worked
    // out from them, and only a transform that keeps something walks its subtree when set.
    const Transform* parent = Parent();
    if (!parent) {
        _kept |= KeptRotation;
        return _localRotation;
    }
    if (!(_kept & KeptRotation)) {
        _worldRotation = parent->Rotation() * _localRotation;
        _kept |= KeptRotation;
    }
    return _worldRotation;
}

Vector3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    if (!parent) {
        _kept |= KeptScale;
        return _localScale;
    }
    if (!(_kept & KeptScale)) {
        // Multiplied axis by axis without regard to rotation, so skew from an uneven scale above a
        // rotated child is left out.
        _worldScale = parent->LossyScale() * _localScale;
        _kept |= KeptScale;
    }
    return _worldScale;
}

void Transform::SetPosition(const Vector3& world)
{
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotation(const Quaternion& world)
{
    const Transform* parent = Parent();
    // Undoes world = parent * local: a parent turned 30 degrees and a world turn of 90 about the
    // same axis leave 60.
    _localRotation = parent ? glm::inverse(parent->Rotation()) * world : world;
    Changed();
}

const glm::mat4& Transform::Matrix() const
{
    if (!(_kept & KeptMatrix)) {
        // Applies right to left: a point is scaled, then rotated, then moved.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation)
            * glm::scale(glm::mat4(1.0f), _localScale);
        const Transform* parent = Parent();
        _localToWorld = parent ? parent->Matrix() * local : local;
        _kept |= KeptMatrix;
    }
    return _localToWorld;
}

const glm::mat4& Transform::InverseMatrix() const
{
    if (!(_kept & KeptInverse)) {
        _worldToLocal = glm::inverse(Matrix());
        _kept |= KeptInverse;
    }
    return _worldToLocal;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    return Vector3(Matrix() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    return Vector3(InverseMatrix() * glm::vec4(world, 1.0f));
}

} // namespace Kiln
