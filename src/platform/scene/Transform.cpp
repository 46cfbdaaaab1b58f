/*
 * World values are worked out by recursing through Parent() up to the root, with nothing cached.
 * The world setters go the other way: they convert into the parent's space, store only the local
 * value and call Changed() so the counts move.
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

Vector3 Transform::Position() const
{
    const Transform* parent = Parent();
    if (!parent)
        return _localPosition;
    return parent->TransformPoint(_localPosition);
}

Quaternion Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

Vector3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    // Multiplied per axis, ignoring rotation: under a parent scaled (2, 1, 1), an unscaled child
    // turned 90 degrees about z still reports (2, 1, 1).
    return parent ? parent->LossyScale() * _localScale : _localScale;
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
    // World is parent * local, so the inverse must stand on the left.
    _localRotation = parent ? glm::inverse(parent->Rotation()) * world : world;
    Changed();
}

glm::mat4 Transform::LocalToWorld() const
{
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation)
        * glm::scale(glm::mat4(1.0f), _localScale);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    return Vector3(LocalToWorld() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    // Needs a non-zero scale on every axis up to the root, or the matrix has no inverse.
    return Vector3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

} // namespace Kiln
