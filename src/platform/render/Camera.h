#pragma once
// Camera: a perspective view from its object's world pose, looking along the object's forward (+z)
// axis with its up (+y) axis up. Parent it like any object (a rig, a car's pivot) and it follows.
//
// While running it is the render world's main camera: the latest camera to start running wins,
// and when it stops, the camera that was main before it (if still running) takes over.
//
// Screen points are pixels from the BOTTOM-LEFT corner of the screen, whose size is the render
// world's (the window's drawable size; 540x960 headless).
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {

struct Ray {
    Vector3 origin { 0.0f };
    Vector3 direction { 0.0f, 0.0f, 1.0f }; // unit length
};

class Camera : public Component {
public:
    // Vertical field of view in degrees, kept within (1, 179).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Clip planes in world units along the forward axis; 0 < near < far.
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    void SetNearClipPlane(float distance);
    void SetFarClipPlane(float distance);

    int ScreenWidth() const;
    int ScreenHeight() const;
    // Width over height of the screen.
    float Aspect() const;

    // (x, y): pixels from the bottom-left of the screen; z: the point's depth along the camera's
    // forward axis in world units, negative behind the camera. Points behind the camera are
    // projected through it as a pinhole would, so their x and y are mirrored; check z first.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The ray from the camera's position through a screen point (pixels from the bottom-left).
    Ray ScreenPointToRay(const Vector2& screen) const;

    // World to camera: the inverse of the object's world position and rotation (scale ignored).
    // Camera space keeps the world's handedness: x right, y up, z forward.
    glm::mat4 ViewMatrix() const;
    // Camera space to OpenGL clip space (depth -1 at the near plane, +1 at the far plane).
    glm::mat4 ProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    // The last view and projection worked out, with the exact values they came from.
    mutable bool _viewKept = false;
    mutable bool _projectionKept = false;
    mutable Vector3 _viewPosition { 0.0f };
    mutable Quaternion _viewRotation = Math::Identity();
    mutable glm::mat4 _view { 1.0f };
    mutable glm::vec4 _projectionOf { 0.0f }; // field of view, aspect, near, far
    mutable glm::mat4 _projection { 1.0f };
};

} // namespace Kiln
