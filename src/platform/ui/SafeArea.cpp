/*
 * Turns the screen insets into a stretched rectangle's size and position each time Fit runs.
 * Values pass through Clear in pixels, are divided by the canvas scale, and are written only when
 * they differ from what the UiRect holds.
 */
#include "ui/SafeArea.h"

#include "core/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Kiln {
namespace {

float Clear(float pixels, float screenSide)
{
    if (!(pixels > 0.0f)) // also NaN
        return 0.0f;
    return std::min(pixels, screenSide * 0.5f);
}

} // namespace

void SafeArea::Fit()
{
    UiRect* rect = Object().GetComponent<UiRect>();
    Canvas* canvas = rect ? rect->OwnerCanvas() : nullptr;
    if (!canvas)
        return;
    const Vector2 screen = canvas->ScreenSize();
    const SafeAreaInsets& insets = Engine().Ui().ScreenInsets();
    const float top = Clear(insets.top, screen.y), bottom = Clear(insets.bottom, screen.y);
    const float left = Clear(insets.left, screen.x), right = Clear(insets.right, screen.x);
    // Canvas units: the rectangle's size and position are scaled by the canvas when drawn.
    const float scale = canvas->ScaleFactor();
    rect->SetStretch();
    rect->SetPivot({ 0.5f, 0.5f });
    // Opposite insets add up to the shrinkage, and half their difference shifts the centre. With
    // top 100, bottom 40 and scale 2, the height is -70 and y is -15, leaving 50 units clear above
    // and 20 below.
    const Vector2 size { -(left + right) / scale, -(top + bottom) / scale };
    const Vector2 position { (left - right) * 0.5f / scale, (bottom - top) * 0.5f / scale };
    if (rect->Size() != size)
        rect->SetSize(size);
    if (rect->AnchoredPosition() != position)
        rect->SetAnchoredPosition(position);
}

} // namespace Kiln
