#pragma once
// Vectors, rotations and colours as the whole game uses them.
// World space is left-handed: x right, y up, z forward. A positive turn about y takes +z toward +x.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Kiln {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

inline Color Lerp(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

inline const Vector3 Up{0.0f, 1.0f, 0.0f};
inline const Vector3 Right{1.0f, 0.0f, 0.0f};
inline const Vector3 Forward{0.0f, 0.0f, 1.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Degrees, applied about z, then x, then y.
inline Quaternion Euler(float x, float y, float z)
{
    const Quaternion qx = glm::angleAxis(x * Deg2Rad, Right);
    const Quaternion qy = glm::angleAxis(y * Deg2Rad, Up);
    const Quaternion qz = glm::angleAxis(z * Deg2Rad, Forward);
    return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

inline Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

// The rotation whose forward axis lies on `forward`, with `up` as near to its up axis as it can be.
// Looking straight up or down keeps +x as the right axis; a zero or non-finite direction gives
// the identity rather than NaNs.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

} // namespace Math
} // namespace Kiln
