#pragma once
// The alpha tween every fading window and panel of the shell uses: from the group's alpha when it
// begins to `alpha` over `duration` seconds, out-quad unless the caller sets another curve. Bound
// to the group's object, so unloading its scene ends it quietly.
#include "tween/TweenHandle.h"

namespace Kiln {
class CanvasGroup;
}

namespace Harrowmint {

Kiln::TweenHandle FadeCanvasGroup(Kiln::CanvasGroup& group, float alpha, float duration);

} // namespace Harrowmint
