#pragma once
// Shows the hospital's count toward its next level as "count/required" (for example 3/10).
// The text is rewritten on OnReceivePatient and on OnLevelUP, and once on the first frame.
// OnReceivePatient comes before the count changes, so after every frame's updates the text is
// also rewritten if the count or the patients needed differ from what it shows: a player never
// sees it trail the hospital by one.
#include "scene/Component.h"

namespace Kiln {
class TextLabel;
}

namespace Orv::Wardhopper {

class Hospital;

class HospitalProgress : public Kiln::Component {
public:
    void RefreshProgressText();

    // Scene data.
    void SetHospitalCounter(Kiln::TextLabel* label) { _hospitalCounter = label; }
    void SetHospital(Hospital* hospital) { _hospital = hospital; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    Kiln::TextLabel* _hospitalCounter = nullptr;
    Hospital* _hospital = nullptr;
    int _shownCount = -1;
    int _shownRequired = -1;
};

} // namespace Orv::Wardhopper
