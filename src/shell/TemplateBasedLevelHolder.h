#pragma once
// Marks the scene object under which template-based levels are created; its world position is
// where a new level is placed.
#include "scene/Component.h"

namespace Harrowmint {

class TemplateBasedLevelHolder : public Kiln::Component { };

} // namespace Harrowmint
