#pragma once
// The play screen's words for what to do next:
// - "DragHint", low on the screen on a first run until the first drag ("Hold and drag to walk");
// - "LoadHint", a pill with an arrow down to the ambulance's back door on a first run, while the
//   paramedic carries its first patients ("LOAD HERE");
// - "HospitalVisitHint", where the exit button stands, while the ambulance is at the hospital and
//   that button is away ("Patients going in...", then "All in! Drive off for more patients").
// Nothing here catches a touch.
#include "city/screens/UiStyle.h"
#include "math/Math.h"

namespace Kiln {
class Camera;
class Canvas;
class GameObject;
class TextLabel;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class CharacterMovement;
class FirstRunHints;
class Hospital;
class HospitalVisitHint;
class PatientsStacker;

struct HintsTuning {
    // Canvas units (reference 1080 x 1920), from the bottom edge of the safe area.
    float dragHintHeight = 620.0f;
    // Where the car buttons stand (CarButtonsTuning::height).
    float visitHintHeight = 330.0f;
    Kiln::Color loadHint = Palette::Blue;
};

// Read during the call; what they point at must outlive the hints.
struct HintsLinks {
    Kiln::Camera* camera = nullptr;
    CharacterMovement* characterMovement = nullptr;
    PatientsStacker* stacker = nullptr;
    // The ambulance's back door (its receive zone's object).
    Kiln::GameObject* backDoor = nullptr;
    Ambulance* ambulance = nullptr;
    Hospital* hospital = nullptr;
};

struct HintsParts {
    FirstRunHints* firstRun = nullptr;
    Kiln::GameObject* dragHint = nullptr;
    Kiln::UiRect* loadHint = nullptr;
    HospitalVisitHint* visit = nullptr;
    Kiln::GameObject* visitHint = nullptr;
    Kiln::TextLabel* visitText = nullptr;
};

// Call inside the scene's build, or before its first frame. The first-run hints read the
// tutorial's flag, set on the FirstRunHints once the tutorial is built (unset: no hints).
HintsParts BuildHints(Kiln::Canvas& canvas, const HintsLinks& links, const HintsTuning& tuning = {});

} // namespace Orv::Wardhopper
