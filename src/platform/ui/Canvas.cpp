#include "ui/Canvas.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"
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

void Canvas::OnEnable()
{
    Engine().Ui().Register(*this);
}
void Canvas::OnDisable()
{
    Engine().Ui().Unregister(*this);
}

} // namespace Kiln
