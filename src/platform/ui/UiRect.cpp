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

UiFrame CanvasFrame(const Canvas& canvas)
{
    UiFrame frame;
    const float s = canvas.ScaleFactor();
    frame.scale = { s, s };
    frame.rectMax = canvas.Size();
    return frame;
}

UiFrame ChildFrame(const UiFrame& parent, const GameObject& object)
{
    UiFrame frame;
    frame.scale = parent.scale * LocalScale2(object);
    const UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) {
        frame.origin = parent.origin;
        frame.rectMin = parent.rectMin;
        frame.rectMax = parent.rectMax;
        return frame;
    }
    const Vector2 parentSize = parent.rectMax - parent.rectMin;
    const Vector2 anchorMin = parent.rectMin + rect->AnchorMin() * parentSize;
    const Vector2 anchorMax = parent.rectMin + rect->AnchorMax() * parentSize;
    const Vector2 size = (anchorMax - anchorMin) + rect->Size();
    const Vector2 pivot = rect->Pivot();
    const Vector2 pivotInParent = anchorMin + (anchorMax - anchorMin) * pivot + rect->AnchoredPosition();
    frame.origin = parent.ToScreen(pivotInParent);
    frame.rectMin = -pivot * size;
    frame.rectMax = (Vector2 { 1.0f } - pivot) * size;
    return frame;
}

UiFrame FrameOf(const GameObject& object)
{
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return CanvasFrame(*canvas);
    if (!object.Parent())
        return ChildFrame(ScreenFrame(object), object);
    return ChildFrame(FrameOf(*object.Parent()), object);
}

} // namespace Detail

Vector2 UiRect::AnchoredPosition() const
{
    const Vector3& p = Transform().LocalPosition();
    return { p.x, p.y };
}

void UiRect::SetAnchoredPosition(Vector2 position)
{
    const Vector3& p = Transform().LocalPosition();
    Transform().SetLocalPosition({ position.x, position.y, p.z });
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
    const Vector2 parentSize = parent.rectMax - parent.rectMin;
    const Vector2 anchorMin = parent.rectMin + _anchorMin * parentSize;
    const Vector2 anchorMax = parent.rectMin + _anchorMax * parentSize;
    const Vector2 reference = anchorMin + (anchorMax - anchorMin) * _pivot;
    Vector2 position = AnchoredPosition();
    // A parent scaled to nothing on an axis maps every position there to one pixel: keep ours.
    for (int axis = 0; axis < 2; ++axis)
        if (parent.scale[axis] != 0.0f)
            position[axis] = (pixels[axis] - parent.origin[axis]) / parent.scale[axis] - reference[axis];
    SetAnchoredPosition(position);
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
