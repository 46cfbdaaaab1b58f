#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to how far along its value is.
// Every curve gives 0 at t = 0 and 1 at t = 1; in-back dips below 0 on the way (it winds back
// before it goes), the others stay inside [0, 1].
namespace Kiln {

enum class Ease {
    Linear,
    OutQuad, // the default of every tween
    OutQuint,
    OutExpo,
    OutCirc,
    InCirc,
    InBack, // overshoot 1.70158: lowest about -0.1 near t = 0.42
    InBounce,
};

// Progress t is clamped to [0, 1] first, so callers may pass a slightly overshot ratio.
float Evaluate(Ease ease, float t);

} // namespace Kiln
