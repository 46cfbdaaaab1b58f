#pragma once
// One kind of patient as the city describes it: plain data, read only by the game.
#include "patients/PatientTypes.h"
#include "scene/Template.h"

#include <cstdint>

namespace Orv::Wardhopper {

struct PatientSO {
    // Builds one patient of this kind; its root must carry a Patient. Copies remember this
    // template by address, so a PatientSO must stay where it is while its scene lives.
    Kiln::Template PatientTemplate;
    PatientTypes Type = PatientTypes::CommonPatient;
    // Money for one delivered patient of this kind, before the hospital's multipliers.
    std::int32_t Value = 0;
};

} // namespace Orv::Wardhopper
