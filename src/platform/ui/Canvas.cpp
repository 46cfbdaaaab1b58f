#include "ui/Canvas.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <cmath>

namespace Kiln {

Vector2 Canvas::ScreenSize() const
{
    const RenderWorld& render = Engine().Render();
    return { static_cast<float>(render.ScreenWidth()), static_cast<float>(render.ScreenHeight()) };
}

float Canvas::ScaleFactor() const
{
    const Vector2 screen = ScreenSize();
    // Every UI position asks for it, several times a frame; the logarithms are worked out again
    // only when the screen or the settings differ from the last time.
    if (screen == _scaleScreen && _referenceResolution == _scaleReference && _match == _scaleMatch)
        return _scale;
    _scaleScreen = screen;
    _scaleReference = _referenceResolution;
    _scaleMatch = _match;
    _scale = WorkOutScaleFactor(screen);
    return _scale;
}

float Canvas::WorkOutScaleFactor(Vector2 screen) const
{
    if (screen.x <= 0.0f || screen.y <= 0.0f || _referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blending in log space keeps the result symmetric: twice as wide and half as tall is 1.
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(Math::Lerp(logWidth, logHeight, _match));
}

Vector2 Canvas::Size() const
{
    return ScreenSize() / ScaleFactor();
}

void Canvas::SyncTransform(float scaleFactor) const
{
    Kiln::Transform& t = Transform();
    const Vector3 scale { scaleFactor };
    if (t.LocalScale() != scale)
        t.SetLocalScale(scale);
    if (t.LocalPosition() != Vector3 { 0.0f })
        t.SetLocalPosition(Vector3 { 0.0f });
}

void Canvas::OnEnable()
{
    SyncTransform(ScaleFactor());
    Engine().Ui().Register(*this);
}

void Canvas::OnDisable()
{
    Engine().Ui().Unregister(*this);
}

void Canvas::Update()
{
    SyncTransform(ScaleFactor());
    // A new screen size moves everything anchored to an edge; lay the tree out once so world
    // positions read by the game are right even when nothing draws (headless runs).
    const Vector2 size = Size();
    if (size == _laidOutSize)
        return;
    _laidOutSize = size;
    Detail::SyncTree(Object(), Detail::CanvasFrame(*this));
}

} // namespace Kiln
