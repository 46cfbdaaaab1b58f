#include "render/ShadowVolume.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace Kiln {
namespace {

// Extra depth at both ends of the light's range, world units, so faces on its planes are not clipped.
constexpr float DepthPad = 0.5f;

// Rounds a side up to whole steps, with one step to spare for snapping its corner to a texel.
float SteppedSide(float side)
{
    return std::ceil(std::max(side, 0.0f) / ShadowVolume::SizeStep) * ShadowVolume::SizeStep + ShadowVolume::SizeStep;
}

// World to a frame looking along `direction` (unit), not yet turned about it.
glm::mat4 BaseLightFrame(const Vector3& direction)
{
    const Vector3 up = std::abs(direction.y) > 0.99f ? Math::Forward : Math::Up;
    return glm::lookAtLH(Vector3(0.0f), direction, up);
}

// The turn, in whole steps, about the light that brings the base frame's y axis as near `towards`
// as they allow; `held` (a turn from before, NaN for none) is kept while `towards` stays within
// three quarters of a step of it, so a view on the edge between two steps does not flicker.
float TurnTowards(const glm::mat4& base, const Vector3& towards, float held)
{
    const Vector3 local = glm::mat3(base) * towards;
    if (glm::length(Vector2(local)) < 1e-4f)
        return std::isnan(held) ? 0.0f : held;
    const float step = ShadowVolume::TurnStep * Math::Deg2Rad;
    const float wanted = std::atan2(local.x, local.y);
    if (!std::isnan(held)) {
        const float off = std::remainder(wanted - held, 2.0f * Math::Pi);
        if (std::abs(off) < 0.75f * step)
            return held;
    }
    return std::round(wanted / step) * step;
}

} // namespace

void ShadowVolume::Fit(const glm::mat4& worldToClip, const Vector3& cameraPosition, float cameraFar, float distance,
    float low, float high, const Vector3& lightDirection, float texel, int mapSize)
{
    // What was fitted before is kept only while it still holds all of this fit and is as fine.
    bool holding = !_empty;
    _empty = true;
    Vector3 direction = lightDirection;
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0.0f, -1.0f, 0.0f);
    holding = holding && direction == _direction && texel == _askedTexel && mapSize == _askedMapSize;
    _direction = direction;
    _askedTexel = texel;
    _askedMapSize = mapSize;
    // The camera's forward axis: the view's centre line through its near and far planes.
    const glm::mat4 clipToWorld = glm::inverse(worldToClip);
    const glm::vec4 centreH = clipToWorld * glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const glm::mat4 base = BaseLightFrame(direction);
    const float turn = TurnTowards(
        base, Vector3(centreH) / centreH.w - cameraPosition, holding ? _turn : std::numeric_limits<float>::quiet_NaN());
    holding = holding && turn == _turn;
    _turn = turn;
    // Turning the frame by +turn about its z axis brings its y axis onto the view's.
    _lightView = glm::rotate(glm::mat4(1.0f), turn, Vector3(0.0f, 0.0f, 1.0f)) * base;
    if (!(low <= high) || mapSize <= 0 || !(texel > 0.0f) || !(cameraFar > 0.0f))
        return;

    // The view from the near plane to `distance`: near corners 0..3, far ones 4..7, x then y.
    const float reach = std::clamp(distance / cameraFar, 0.0f, 1.0f);
    std::array<Vector3, 8> corners {};
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 2) ? 1.0f : -1.0f;
        const float y = (i & 1) ? 1.0f : -1.0f;
        const glm::vec4 nearH = clipToWorld * glm::vec4(x, y, -1.0f, 1.0f);
        const glm::vec4 farH = clipToWorld * glm::vec4(x, y, 1.0f, 1.0f);
        corners[static_cast<std::size_t>(i)] = Vector3(nearH) / nearH.w;
        // Depth grows linearly along a ray from the eye.
        corners[static_cast<std::size_t>(i + 4)] = cameraPosition + (Vector3(farH) / farH.w - cameraPosition) * reach;
    }

    // The slice cut to the band of heights is a convex solid; its corners are the slice's corners
    // inside the band and the points where the slice's edges cross the band's two planes.
    Vector3 lo(std::numeric_limits<float>::max());
    Vector3 hi(-std::numeric_limits<float>::max());
    const auto take = [&](const Vector3& world) {
        const Vector3 p = Vector3(_lightView * glm::vec4(world, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        _empty = false;
    };
    for (const Vector3& c : corners)
        if (c.y >= low && c.y <= high)
            take(c);
    static constexpr std::array<std::array<int, 2>, 12> Edges { { { 0, 1 }, { 1, 3 }, { 3, 2 }, { 2, 0 }, { 4, 5 },
        { 5, 7 }, { 7, 6 }, { 6, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } } };
    for (const auto& edge : Edges) {
        const Vector3& a = corners[static_cast<std::size_t>(edge[0])];
        const Vector3& b = corners[static_cast<std::size_t>(edge[1])];
        for (float plane : { low, high }) {
            if ((a.y - plane) * (b.y - plane) >= 0.0f || a.y == b.y)
                continue;
            take(a + (b - a) * ((plane - a.y) / (b.y - a.y)));
        }
    }
    if (_empty)
        return;

    _regionMin = Vector2(lo);
    _regionMax = Vector2(hi);

    // Square texels, at the asked size unless the region and its margin need more than the map has.
    const float width = SteppedSide(hi.x - lo.x + 2.0f * Margin);
    const float height = SteppedSide(hi.y - lo.y + 2.0f * Margin);
    const float fitted = std::max({ texel, width / static_cast<float>(mapSize), height / static_cast<float>(mapSize) });
    if (holding && lo.x >= _min.x && lo.y >= _min.y && hi.x <= _max.x && hi.y <= _max.y && lo.z >= _near
        && hi.z <= _max.z && fitted > _texel * 0.95f)
        return;

    _texel = fitted;
    _texelsWide = std::min(static_cast<int>(std::ceil(width / _texel)), mapSize);
    _texelsHigh = std::min(static_cast<int>(std::ceil(height / _texel)), mapSize);
    const Vector2 side(static_cast<float>(_texelsWide) * _texel, static_cast<float>(_texelsHigh) * _texel);
    const Vector2 middle = (Vector2(lo) + Vector2(hi)) * 0.5f;
    const Vector2 corner = glm::floor((middle - side * 0.5f) / _texel) * _texel;
    _min = Vector3(corner, lo.z - DepthMargin);
    _max = Vector3(corner + side, hi.z + DepthMargin);
    _near = _min.z;
}

bool ShadowVolume::Catches(const Bounds& caster)
{
    if (_empty)
        return false;
    const glm::mat3 turn(_lightView);
    const Vector3 center = Vector3(_lightView * glm::vec4(caster.center, 1.0f));
    Vector3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(turn[axis]) * caster.extents[axis];
    const Vector3 lo = center - extents;
    const Vector3 hi = center + extents;
    // Across the light it must overlap the region; along it, begin before the region ends.
    if (hi.x < _regionMin.x || lo.x > _regionMax.x || hi.y < _regionMin.y || lo.y > _regionMax.y || lo.z > _max.z)
        return false;
    // The light's range reaches back to hold it, with the margin, so a caster rising a little
    // does not move the range again at once.
    if (lo.z < _near)
        _near = lo.z - DepthMargin;
    return true;
}

glm::mat4 ShadowVolume::LightViewProjection() const
{
    if (_empty)
        return _lightView;
    return glm::orthoLH_NO(_min.x, _max.x, _min.y, _max.y, _near - DepthPad, _max.z + DepthPad) * _lightView;
}

} // namespace Kiln
