#include "tween/TweenRunner.h"

namespace Kiln {

void TweenRunner::Advance(float) {}

} // namespace Kiln
