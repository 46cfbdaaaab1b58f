#pragma once
// Canvas: the root of a screen-space UI tree. Its rectangle is the whole screen; canvas units
// map to pixels by ScaleFactor(), chosen so a layout made for the reference resolution
// (1080 x 1920, portrait) fits the actual screen.
//
// Canvases draw in SortOrder (higher on top; equal orders in the order they started running);
// elements of one canvas draw in hierarchy order, later ones on top. A canvas draws and catches
// pointer hits only while running: the component's enabled switch turns the whole tree off.
// A canvas belongs at the root of the scene; its own transform is kept by the canvas (see
// SyncTransform).
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {

class Canvas : public Component {
public:
    static constexpr Vector2 DefaultReferenceResolution { 1080.0f, 1920.0f };

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }

    // 0 matches the screen's width to the reference width, 1 its height; values between blend
    // the two logarithmically, so a screen twice as wide and half as tall gives 1 at 0.5.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = Math::Clamp01(match); }

    // Pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The screen in canvas units.
    Vector2 Size() const;
    // The screen in pixels.
    Vector2 ScreenSize() const;

    // Puts the canvas's transform at the origin with the scale factor as its scale, so the world
    // positions of its elements are screen pixels. Done whenever the UI lays the canvas out; a
    // change of screen size lays the whole tree out in the next Update.
    void SyncTransform(float scaleFactor) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class UiSystem;

    int _sortOrder = 0;
    Vector2 _referenceResolution = DefaultReferenceResolution;
    float _match = 0.5f;
    float WorkOutScaleFactor(Vector2 screen) const;

    std::uint64_t _registration = 0; // when it started running, for a stable draw order
    Vector2 _laidOutSize { 0.0f }; // canvas units at the last full layout
    // The last scale factor worked out and what it was worked out from (no screen is -1 wide).
    mutable Vector2 _scaleScreen { -1.0f };
    mutable Vector2 _scaleReference { 0.0f };
    mutable float _scaleMatch = 0.0f;
    mutable float _scale = 1.0f;
};

} // namespace Kiln
