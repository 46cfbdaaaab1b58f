/*
 * Turns an image's settings and its laid-out frame into a single quad in the draw list, or into
 * none when nothing would show.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

void Image::SetFillAmount(float amount)
{
    // NaN is caught first because its comparisons are all false, which a clamp may let through.
    _fillAmount = std::isnan(amount) ? 0.0f : Math::Clamp01(amount);
}

void Image::Emit(UiSystem&, const UiFrame& frame, float, float alpha, DrawList& list)
{
    const ScreenRect rect = frame.Screen();
    Kiln::Color color = Color();
    color.a *= alpha;
    if (color.a <= 0.0f || _fillAmount <= 0.0f || rect.max.x <= rect.min.x || rect.max.y <= rect.min.y)
        return;
    // Lengths in canvas units follow the element's scale; the smaller axis keeps corners round.
    const float unit = std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    UiQuad& quad = list.ui.emplace_back();
    quad.min = rect.min;
    quad.max = rect.max;
    quad.color = color;
    quad.shape = _shape;
    quad.fill = _fillAmount;
    quad.radialFill = _radialFill;
    // At scale (2, 1.5) a radius of 10 becomes 15 pixels.
    quad.cornerRadius = _cornerRadius * unit;
    quad.rotation = _rotation;
    quad.thickness = _thickness * unit;
}

} // namespace Kiln
