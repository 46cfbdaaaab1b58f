#include "render/Camera.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace Kiln {

void Camera::SetFieldOfView(float degrees)
{
    if (std::isfinite(degrees))
        _fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetNearClipPlane(float distance)
{
    if (std::isfinite(distance) && distance > 0.0f)
        _near = distance;
}

void Camera::SetFarClipPlane(float distance)
{
    if (std::isfinite(distance) && distance > 0.0f)
        _far = distance;
}

int Camera::ScreenWidth() const
{
    return Engine().Render().ScreenWidth();
}
int Camera::ScreenHeight() const
{
    return Engine().Render().ScreenHeight();
}

float Camera::Aspect() const
{
    const int h = ScreenHeight();
    return h > 0 ? static_cast<float>(ScreenWidth()) / static_cast<float>(h) : 1.0f;
}

namespace {

template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

glm::mat4 Camera::ViewMatrix() const
{
    // Every marker projects through the camera every frame: the inverse is worked out again only
    // when the camera's world pose differs by a bit from the last one.
    const Kiln::Transform& t = Transform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    if (!_viewKept || !SameBits(position, _viewPosition) || !SameBits(rotation, _viewRotation)) {
        const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
        _view = glm::inverse(pose);
        _viewPosition = position;
        _viewRotation = rotation;
        _viewKept = true;
    }
    return _view;
}

glm::mat4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    if (_projectionKept && SameBits(_projectionOf, glm::vec4 { _fieldOfView, aspect, _near, _far }))
        return _projection;
    // A far plane set at or before the near plane would flip depth; keep a sliver of range.
    const float farPlane = std::max(_far, _near * 1.001f);
    // Left-handed: camera-space +z is in front, clip w = +z, so no mirror on the way to the screen.
    _projection = glm::perspectiveLH_NO(_fieldOfView * Math::Deg2Rad, aspect, _near, farPlane);
    _projectionOf = glm::vec4 { _fieldOfView, aspect, _near, _far };
    _projectionKept = true;
    return _projection;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // On the camera's plane the projection is undefined; nudge instead of dividing by zero.
    float w = clip.w;
    if (std::abs(w) < 1e-6f)
        w = w < 0.0f ? -1e-6f : 1e-6f;
    const float ndcX = clip.x / w;
    const float ndcY = clip.y / w;
    return Vector3((ndcX * 0.5f + 0.5f) * static_cast<float>(ScreenWidth()),
        (ndcY * 0.5f + 0.5f) * static_cast<float>(ScreenHeight()), view.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    const float w = static_cast<float>(std::max(ScreenWidth(), 1));
    const float h = static_cast<float>(std::max(ScreenHeight(), 1));
    const float ndcX = screen.x / w * 2.0f - 1.0f;
    const float ndcY = screen.y / h * 2.0f - 1.0f;
    const float tanHalf = std::tan(_fieldOfView * Math::Deg2Rad * 0.5f);
    const Vector3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
    const Kiln::Transform& t = Transform();
    return Ray { t.Position(), glm::normalize(t.Rotation() * local) };
}

void Camera::OnEnable()
{
    Engine().Render().AddCamera(*this);
}

void Camera::OnDisable()
{
    Engine().Render().RemoveCamera(*this);
}

} // namespace Kiln
