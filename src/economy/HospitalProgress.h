#pragma once
// Shows the hospital's count toward its next level as "count/required" (for example 3/10).
// The text is rewritten on OnReceivePatient (which comes before the count changes, so between
// level-ups it trails the count by one) and on OnLevelUP, and once on the first frame.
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

private:
    Kiln::TextLabel* _hospitalCounter = nullptr;
    Hospital* _hospital = nullptr;
};

} // namespace Orv::Wardhopper
