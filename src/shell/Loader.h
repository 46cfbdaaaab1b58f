#pragma once
// Loader: the boot scene's one job. On its first frame it asks for the game scene (build index 1)
// in single mode; the boot scene goes when the load happens, at the start of the next frame.
#include "scene/Component.h"

namespace Harrowmint {

class Loader : public Kiln::Component {
public:
    static constexpr int GameSceneBuildIndex = 1;

    void Start() override;
};

} // namespace Harrowmint
