#include "ui/UiRect.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"

namespace Kiln {

namespace Detail {

namespace {

Vector2 LocalScale2(const GameObject& object)
{
    const Vector3& s = object.Transform().LocalScale();
    return { s.x, s.y };
}

// The whole screen, for a tree that has no canvas above it: one canvas unit per pixel.
UiFrame ScreenFrame(const GameObject& object)
{
    const RenderWorld& render = object.OwnerScene().Engine().Render();
    UiFrame frame;
    frame.rectMax = { static_cast<float>(render.ScreenWidth()), static_cast<float>(render.ScreenHeight()) };
    return frame;
}

} // namespace

// The origin and rectMin stay zero, so canvas units are measured from the screen's bottom-left
// corner.
UiFrame CanvasFrame(const Canvas& canvas)
{
    UiFrame frame;
    const float s = canvas.ScaleFactor();
    frame.scale = { s, s };
    frame.rectMax = canvas.Size();
    canvas.SyncTransform(s);
    return frame;
}

namespace {

// The pivot picks a point between the two anchors. For a parent spanning -200..200 with anchors 0
// and 1, pivot 0.25 gives -100.
Vector2 AnchorReference(const UiFrame& parent, const UiRect& rect)
{
    const Vector2 parentSize = parent.rectMax - parent.rectMin;
    const Vector2 anchorMin = parent.rectMin + rect.AnchorMin() * parentSize;
    const Vector2 anchorMax = parent.rectMin + rect.AnchorMax() * parentSize;
    return anchorMin + (anchorMax - anchorMin) * rect.Pivot();
}

Vector2 LocalPosition2(const GameObject& object)
{
    const Vector3& p = object.Transform().LocalPosition();
    return { p.x, p.y };
}

} // namespace

// Needs the parent's finished frame. A parent 400 wide, anchors 0 and 1 and Size -40 give a width
// of 360, which pivot 0.5 places at -180..180.
UiFrame ChildFrame(const UiFrame& parent, const GameObject& object)
{
    UiFrame frame;
    frame.scale = parent.scale * LocalScale2(object);
    UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) {
        const Vector2 local = LocalPosition2(object);
        frame.origin = parent.ToScreen(local);
        frame.rectMin = parent.rectMin - local;
        frame.rectMax = parent.rectMax - local;
        return frame;
    }
    const Vector2 parentSize = parent.rectMax - parent.rectMin;
    const Vector2 span = (rect->AnchorMax() - rect->AnchorMin()) * parentSize;
    const Vector2 size = span + rect->Size();
    const Vector2 pivot = rect->Pivot();
    frame.origin = parent.ToScreen(rect->Sync(AnchorReference(parent, *rect)));
    frame.rectMin = -pivot * size;
    frame.rectMax = (Vector2 { 1.0f } - pivot) * size;
    return frame;
}

// The recursion ends at the first canvas met, so scales above that canvas do not count.
UiFrame FrameOf(const GameObject& object)
{
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return CanvasFrame(*canvas);
    if (!object.Parent())
        return ChildFrame(ScreenFrame(object), object);
    return ChildFrame(FrameOf(*object.Parent()), object);
}

// Children with a Canvas, running or not, are left out with all below them, because their frame
// starts from the screen.
void SyncTree(const GameObject& object, const UiFrame& frame)
{
    for (const GameObject* child : object.Children())
        if (!child->GetComponent<Canvas>())
            SyncTree(*child, ChildFrame(frame, *child));
}

} // namespace Detail

// A local position that differs from _syncedLocal means the transform was moved from outside. With
// reference 100 and offset 20, a move from 120 to 150 makes the offset 50. If the reference
// becomes 200 instead, the offset stays 20 and the transform goes to 220.
Vector2 UiRect::Sync(Vector2 anchorReference)
{
    const Vector3& current = Transform().LocalPosition();
    const Vector2 local { current.x, current.y };
    if (local != _syncedLocal)
        _anchoredPosition = local - anchorReference;
    const Vector2 wanted = anchorReference + _anchoredPosition;
    if (wanted != local)
        Transform().SetLocalPosition({ wanted.x, wanted.y, current.z });
    _syncedLocal = wanted;
    return wanted;
}

Vector2 UiRect::AnchorReference() const
{
    const GameObject* parentObject = Object().Parent();
    if (!parentObject || Object().GetComponent<Canvas>())
        return Vector2 { 0.0f };
    return Detail::AnchorReference(Detail::FrameOf(*parentObject), *this);
}

Vector2 UiRect::AnchoredPosition()
{
    Sync(AnchorReference());
    return _anchoredPosition;
}

void UiRect::SetAnchoredPosition(Vector2 position)
{
    SetAnchoredPosition(position, AnchorReference());
}

void UiRect::SetAnchoredPosition(Vector2 position, Vector2 anchorReference)
{
    // Set here wins over any transform move not yet read back.
    const Vector3& current = Transform().LocalPosition();
    _syncedLocal = { current.x, current.y };
    _anchoredPosition = position;
    Sync(anchorReference);
}

Vector2 UiRect::ScreenPosition() const
{
    return Detail::FrameOf(Object()).origin;
}

void UiRect::SetScreenPosition(Vector2 pixels)
{
    if (Object().GetComponent<Canvas>())
        return; // a canvas is the screen; it has nowhere to move
    const GameObject* parentObject = Object().Parent();
    const UiFrame parent = parentObject ? Detail::FrameOf(*parentObject) : UiFrame {};
    const Vector2 reference = Detail::AnchorReference(parent, *this);
    Vector2 local = Sync(reference);
    // A parent scaled to nothing on an axis maps every position there to one pixel: keep ours.
    for (int axis = 0; axis < 2; ++axis)
        if (parent.scale[axis] != 0.0f)
            local[axis] = (pixels[axis] - parent.origin[axis]) / parent.scale[axis];
    // Nothing above this element moved since the parent's frame was worked out: reuse it rather
    // than walk up to the canvas again (markers do this every frame).
    // (A root's reference is the origin, as AnchorReference gives it.)
    SetAnchoredPosition(local - reference, parentObject ? reference : Vector2 { 0.0f });
}

ScreenRect UiRect::ScreenRectangle() const
{
    return Detail::FrameOf(Object()).Screen();
}

Canvas* UiRect::OwnerCanvas() const
{
    return Object().GetComponentInParent<Canvas>();
}

} // namespace Kiln
