#pragma once
// HospitalVisitHint: while the ambulance stands at the hospital its exit button is away, so a
// hint in that button's place says what is going on and what to do next: "Patients going in..."
// while they walk in, then "All in! Drive off for more patients" once the last has gone in, until
// the ambulance leaves the hospital (when the exit button comes back).
//
// The load is counted when the ambulance reaches the hospital (only a loaded one does) and each
// patient the hospital receives takes one off.
// Follows the ambulance and the hospital while enabled.
#include "scene/Component.h"

#include <string_view>

namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class Hospital;

class HospitalVisitHint : public Kiln::Component {
public:
    static constexpr std::string_view GoingIn = "Patients going in...";
    static constexpr std::string_view AllIn = "All in! Drive off for more patients";

    bool IsShown() const { return _shown; }

    // Scene data.
    void SetAmbulance(Ambulance* ambulance) { _ambulance = ambulance; }
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetHint(Kiln::GameObject* hint) { _hint = hint; }
    void SetText(Kiln::TextLabel* text) { _text = text; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReached();
    void OnLeft();
    void OnReceived();
    void Show(std::string_view words);

    Ambulance* _ambulance = nullptr;
    Hospital* _hospital = nullptr;
    Kiln::GameObject* _hint = nullptr;
    Kiln::TextLabel* _text = nullptr;
    bool _atHospital = false;
    bool _shown = false;
    int _goingIn = 0;
};

} // namespace Orv::Wardhopper
