#pragma once
// ShadowVolume: the box, seen from the scene's directional light, that the shadow map covers.
//
// It is fitted each frame to what can receive a shadow on screen: the camera's view from its near
// plane out to a shadow distance, cut to the band of heights the visible meshes span (a city's
// ground and roofs, not the empty sky above them or the ground below). Casters are then caught
// against it: one whose box lies over that region, seen along the light, and not wholly beyond
// it, can throw a shadow into view, wherever the camera itself looks; every other one is left out
// of the map. The light's depth range grows to hold each caught caster.
//
// The map's texels have a fixed size in the world, so the map covers only as many texels as the
// region needs (fewer when the camera sees less), and texels grow only when the region would not
// fit the map. The light's frame is turned about the light's direction to line up with the
// camera's view, so a tall narrow view fills a tall narrow part of the map; it turns in whole
// steps, and the box's corner is snapped to whole texels, so shadow edges stand still while the
// camera moves and only jump once a step while it turns.
//
// Fitted again each frame, a volume keeps its box (and so its light matrix, bit for bit) while the
// region still lies inside it: the box is fitted with a margin around the region on every side and
// along the light, so a camera following a walker keeps one box for a while and a back end can
// keep the map it drew for it.
#include "math/Math.h"
#include "render/Bounds.h"

#include <array>

namespace Kiln {

class ShadowVolume {
public:
    // World units the region's sides are rounded up to, so the box (and the texels it covers)
    // changes only when what is seen grows or shrinks by a step.
    static constexpr float SizeStep = 2.0f;
    // Degrees the light's frame turns by, at the least, to follow the camera.
    static constexpr float TurnStep = 15.0f;
    // World units the box reaches past the region on each side across the light, and along it
    // past the region and the nearest caster: how far the view may move before the box does.
    static constexpr float Margin = 3.0f;
    static constexpr float DepthMargin = 8.0f;

    // `worldToClip`: the camera's projection times its view; `cameraPosition` and `cameraFar` as
    // the camera has them; receivers lie within `distance` of the camera (depth along its view)
    // and between the heights `low` and `high`. `lightDirection` is where light travels (any
    // length but zero). Texels cover `texel` world units where `mapSize` texels a side hold the
    // region and its margin, else as many as it takes. The box of the last fit is kept when it
    // holds this one's region at as fine a texel (see above).
    void Fit(const glm::mat4& worldToClip, const Vector3& cameraPosition, float cameraFar, float distance, float low,
        float high, const Vector3& lightDirection, float texel, int mapSize);

    // Nothing can receive a shadow (nothing visible, or the band misses the view): no caster is caught.
    bool IsEmpty() const { return _empty; }

    // Whether `caster`'s shadow can land on the fitted region; a caught caster widens the depth range.
    bool Catches(const Bounds& caster);

    // World to the map's clip space (-1..1 over the texels used), holding the region and every
    // caster caught since Fit.
    glm::mat4 LightViewProjection() const;
    // World units one texel covers.
    float TexelSize() const { return _texel; }
    // Texels the box covers across the light, from the map's corner: at most the map's size.
    int TexelsWide() const { return _texelsWide; }
    int TexelsHigh() const { return _texelsHigh; }
    // Width and height of the box across the light, in world units.
    Vector2 Size() const { return { _max.x - _min.x, _max.y - _min.y }; }
    // World to the light's frame (no projection): x, y across the light, z along it.
    const glm::mat4& LightView() const { return _lightView; }

private:
    glm::mat4 _lightView { 1.0f };
    Vector3 _min { 0.0f }, _max { 0.0f }; // the map's box in light view: x, y across the light, z along it
    Vector2 _regionMin { 0.0f }, _regionMax { 0.0f }; // the receivers' own rectangle, inside the box
    float _near = 0.0f; // the light's near plane: the box's, or the nearest caught caster's, less the margin
    float _turn = 0.0f; // radians the light's frame is turned about the light
    Vector3 _direction { 0.0f }; // the light's, unit
    float _askedTexel = 0.0f;
    int _askedMapSize = 0;
    float _texel = 0.0f;
    int _texelsWide = 0, _texelsHigh = 0;
    bool _empty = true;
};

} // namespace Kiln
