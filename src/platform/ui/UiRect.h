#pragma once
// UiRect: where a UI element sits, in canvas units, relative to its parent rectangle.
//
// - Anchors are points of the parent rectangle (0..1 each axis). With AnchorMin == AnchorMax the
//   element has a plain Size; apart, the element stretches with the parent and Size is added to
//   the span between the anchors (so Size 0 fills it exactly).
// - The anchored position is the offset from the anchor reference point to the element's pivot,
//   in canvas units; it stays put when the parent's size changes, so an element anchored to a
//   corner follows the corner.
// - The transform agrees with the layout, as in any screen-space UI: the object's local position
//   is its pivot relative to the parent's pivot, and a canvas's own transform carries its scale
//   factor, so a UI object's world position is its pivot in screen pixels (for a canvas at the
//   root). Moving the transform (a position tween, "move to that coin's world position") moves
//   the element; the UI reads the move back into the anchored position.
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

    Vector2 AnchoredPosition();
    void SetAnchoredPosition(Vector2 position);

    // The pivot's place on the screen, in pixels from the bottom-left.
    Vector2 ScreenPosition() const;
    // Moves the element so its pivot lands on `pixels` (markers following world objects).
    void SetScreenPosition(Vector2 pixels);

    // The rectangle drawn on the screen, with every scale applied.
    ScreenRect ScreenRectangle() const;

    // The canvas this element belongs to (nearest ancestor with one), or null.
    Canvas* OwnerCanvas() const;

    // Brings the anchored position and the transform's local position into line, given the anchor
    // reference point in the parent's local units; returns the local position. A transform moved
    // since the last call wins over the stored anchored position. Called by the layout.
    Vector2 Sync(Vector2 anchorReference);

private:
    // The anchor reference point in the parent's local units (relative to the parent's pivot).
    Vector2 AnchorReference() const;
    // SetAnchoredPosition with the anchor reference already worked out.
    void SetAnchoredPosition(Vector2 position, Vector2 anchorReference);

    Vector2 _anchoredPosition { 0.0f };
    Vector2 _syncedLocal { 0.0f }; // the transform's local x, y as last written or read here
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
// The canvas's own frame: the screen, at the canvas's scale factor. Keeps the canvas's transform
// in line with it.
UiFrame CanvasFrame(const Canvas& canvas);
// The frame of `object` given its parent's frame. Objects without a UiRect keep the parent's
// rectangle, seen from their own local position and scale.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& object);
// The frame of `object` from the canvas down (walks its ancestors).
UiFrame FrameOf(const GameObject& object);
// Lays out the subtree below `object` (whose frame is `frame`), bringing every transform in line.
void SyncTree(const GameObject& object, const UiFrame& frame);
} // namespace Detail

} // namespace Kiln
