/*
 * Turns one seed into a repeatable stream of touch events, with a single generator running through
 * the whole storm. Each frame's events are made and sent one by one before the frame callback
 * runs, so they pile up ahead of it.
 */
#include "support/TouchStorm.h"

#include "input/Input.h"

#include <iterator>
#include <limits>

namespace Kiln::Testing {

void TouchStorm::Play(unsigned seed, const std::function<void(const StormTouch&, int index)>& send,
    const std::function<bool(int frame)>& frame) const
{
    std::mt19937 rng(seed);
    for (int f = 0; f < frames; ++f) {
        for (int e = 0; e < events; ++e) {
            // Made anew for each event, so whatever `make` leaves unset is a Begin by finger 0 at
            // the origin, not the previous event's value.
            StormTouch touch;
            make(rng, touch);
            send(touch, e);
        }
        if (!frame(f))
            return;
    }
}

float Uniform(std::mt19937& rng, float lo, float hi)
{
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

int Pick(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

StormTouch::Step AnyStep(std::mt19937& rng)
{
    // Pick includes both ends, so 0 to 3 covers Begin to Cancel in declaration order; another step
    // would need a higher bound.
    return static_cast<StormTouch::Step>(Pick(rng, 0, 3));
}

float BadCoordinate(std::mt19937& rng)
{
    constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const float bad[]
        = { Nan, -Nan, Inf, -Inf, 1.0e30f, -1.0e7f, 1.0e5f, -1.0e5f, std::numeric_limits<float>::denorm_min() };
    // The last index is size minus one because Pick can return its upper bound: nine values,
    // indices 0 to 8.
    return bad[Pick(rng, 0, static_cast<int>(std::size(bad)) - 1)];
}

void Inject(Input& input, const StormTouch& touch)
{
    switch (touch.step) {
    case StormTouch::Step::Begin:
        input.InjectBegin(touch.finger, touch.at);
        break;
    case StormTouch::Step::Move:
        input.InjectMove(touch.finger, touch.at);
        break;
    case StormTouch::Step::End:
        input.InjectEnd(touch.finger, touch.at);
        break;
    case StormTouch::Step::Cancel:
        input.InjectCancel(touch.finger, touch.at);
        break;
    }
}

} // namespace Kiln::Testing
