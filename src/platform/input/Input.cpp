#include "input/Input.h"

namespace Kiln {

void Input::Poll() {}

} // namespace Kiln
