#pragma once
// Build index 0: the boot scene. Its Loader moves on to the game scene on the first frame; its
// "Services" tree survives every scene load and holds the process-wide service objects.
namespace Kiln {
class Scene;
}

namespace Orv::Wardhopper {

void BuildBootScene(Kiln::Scene& scene);

} // namespace Orv::Wardhopper
