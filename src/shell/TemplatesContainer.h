#pragma once
// The level templates of a template-based game, in play order. A data asset: the city fills one
// and keeps it for the whole run (copied levels remember the template that made them).
#include "scene/Template.h"

#include <vector>

namespace Harrowmint {

struct TemplatesContainer {
    bool isDebug = false; // play debugLevel whatever the stored index says
    Kiln::Template debugLevel; // the level a developer is working on
    std::vector<Kiln::Template> levels;
};

} // namespace Harrowmint
