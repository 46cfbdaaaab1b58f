#pragma once
// "Sounds": the SoundPlayer that follows the paramedic's stack, the hospital, the money counter's
// coins and the ambulance's doors (and the money store, always). Button taps need no wiring.
namespace Kiln {
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class AmbulanceDoorAnimator;
class FlyMoneyView;
class Hospital;
class PatientsStacker;
class SoundPlayer;

// Each optional: a source left null is not followed.
struct SoundsLinks {
    PatientsStacker* stacker = nullptr;
    Hospital* hospital = nullptr;
    FlyMoneyView* moneyView = nullptr;
    AmbulanceDoorAnimator* doors = nullptr;
    // Parent of "Sounds"; nullptr makes it a root of the scene.
    Kiln::GameObject* parent = nullptr;
};

// Call inside the scene's build, or before its first frame.
SoundPlayer& BuildSounds(Kiln::Scene& scene, const SoundsLinks& links);

} // namespace Orv::Wardhopper
