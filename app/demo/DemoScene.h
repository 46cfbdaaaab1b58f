#pragma once
// The engine demo (wardhopper --demo): a small block of buildings on a ground, a capsule walking
// under a floating joystick (press anywhere and drag; the mouse is touch 0 on a desktop), a
// trigger volume that changes colour while the walker is inside it, a radial fill circle, a CJK
// label, and a button that pops a particle burst. It exercises physics, touch input, UI, text,
// particles and the renderer together.
//
// Named objects tests may look up: "Walker", "Joystick Base", "Joystick Knob", "Zone",
// "Burst Button", "Burst".
namespace Kiln {
class Scene;
class SceneManager;
} // namespace Kiln

namespace Orv::Wardhopper::App {

// Registers the demo as build index 0.
void RegisterDemoScene(Kiln::SceneManager& scenes);
void BuildDemoScene(Kiln::Scene& scene);

} // namespace Orv::Wardhopper::App
