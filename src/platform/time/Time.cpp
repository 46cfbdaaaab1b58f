#include "time/Time.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

int Time::BeginFrame(float dt)
{
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    _deltaTime = dt;
    _smoothDeltaTime = _frameCount == 0 ? dt : _smoothDeltaTime + (dt - _smoothDeltaTime) * 0.2f;
    _now += dt;
    ++_frameCount;

    _accumulator += std::min(dt, MaxFrameAdvance);
    // A hair of tolerance so 1/60 frames fall on 0.02 s boundaries the way people count them.
    const double eps = 1e-7;
    const int steps = static_cast<int>(std::floor((_accumulator + eps) / FixedStep));
    _accumulator = std::max(0.0, _accumulator - steps * static_cast<double>(FixedStep));
    return steps;
}

} // namespace Kiln
