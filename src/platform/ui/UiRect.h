#pragma once
// UiRect: where a UI element sits, in canvas units, relative to its parent rectangle.
//
// - Anchors are points of the parent rectangle (0..1 each axis). With AnchorMin == AnchorMax the
//   element has a plain Size; apart, the element stretches with the parent and Size is added to
//   the span between the anchors (so Size 0 fills it exactly).
// - The anchored position is the offset from the anchor reference point to the element's pivot,
//   in canvas units. It is stored in the object's transform (local x and y), so a position tween
//   on the transform moves the element.
// - The drawn size is Size x the canvas scale factor x the accumulated local scale of the UI
//   objects' transforms (this one and its ancestors below the canvas), scaled about each pivot,
//   so a scale tween on a button's transform pops it.
// - The parent rectangle is the nearest ancestor's UiRect, or the whole screen at the canvas.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {

class Canvas;
class GameObject;

// A rectangle in screen pixels (bottom-left origin).
struct ScreenRect {
    Vector2 min { 0.0f };
    Vector2 max { 0.0f };
    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vector2 anchor) { _anchorMin = anchor; }
    void SetAnchorMax(Vector2 anchor) { _anchorMax = anchor; }
    // Both anchors on one point of the parent.
    void SetAnchor(Vector2 anchor) { _anchorMin = _anchorMax = anchor; }
    // Anchors at the parent's corners: the element follows the parent's size.
    void SetStretch()
    {
        _anchorMin = { 0.0f, 0.0f };
        _anchorMax = { 1.0f, 1.0f };
    }

    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }

    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The pivot's place on the screen, in pixels from the bottom-left.
    Vector2 ScreenPosition() const;
    // Moves the element so its pivot lands on `pixels` (markers following world objects).
    void SetScreenPosition(Vector2 pixels);

    // The rectangle drawn on the screen, with every scale applied.
    ScreenRect ScreenRectangle() const;

    // The canvas this element belongs to (nearest ancestor with one), or null.
    Canvas* OwnerCanvas() const;

private:
    Vector2 _anchorMin { 0.5f, 0.5f };
    Vector2 _anchorMax { 0.5f, 0.5f };
    Vector2 _pivot { 0.5f, 0.5f };
    Vector2 _size { 100.0f, 100.0f };
};

// How one UI object maps its local canvas units to screen pixels: pixel = origin + scale * local,
// with local measured from the object's pivot. No rotation: screen-space UI is axis aligned.
struct UiFrame {
    Vector2 origin { 0.0f };
    Vector2 scale { 1.0f };
    Vector2 rectMin { 0.0f }; // the object's rectangle in its own local units
    Vector2 rectMax { 0.0f };

    Vector2 ToScreen(Vector2 local) const { return origin + scale * local; }
    ScreenRect Screen() const
    {
        const Vector2 a = ToScreen(rectMin), b = ToScreen(rectMax);
        return { glm::min(a, b), glm::max(a, b) };
    }
};

namespace Detail {
// The canvas's own frame: the screen, at the canvas's scale factor.
UiFrame CanvasFrame(const Canvas& canvas);
// The frame of `object` given its parent's frame. Objects without a UiRect pass the parent's
// rectangle through, scaled by their own local scale.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& object);
// The frame of `object` from the canvas down (walks its ancestors).
UiFrame FrameOf(const GameObject& object);
} // namespace Detail

} // namespace Kiln
