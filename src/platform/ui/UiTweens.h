#pragma once
// Tween makers for UI values, built on the generic Tweens::To. Each tween is bound to the
// element's object (killed without completing when its scene goes) and, like every maker, moves
// from the value found when it begins to the target over `duration` seconds, out-quad unless
// SetEase says otherwise.
#include "tween/Tweens.h"

namespace Kiln {

class CanvasGroup;
class Image;
class UiGraphic;

namespace Tweens {

// Colour alpha of an image or a text label; the colour's other channels are left as they are.
TweenHandle Fade(UiGraphic& graphic, float alpha, float duration);
// All four channels of an image's or a text label's colour.
TweenHandle ColorTo(UiGraphic& graphic, const Color& target, float duration);
// An image's fill amount (clamped to 0..1 by the image).
TweenHandle Fill(Image& image, float amount, float duration);
// A canvas group's alpha.
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);

} // namespace Tweens
} // namespace Kiln
