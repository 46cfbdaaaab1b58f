#pragma once
// The kinds of patient the city uses. The patient pool makes its pools in this order.
#include "patients/PatientSO.h"

#include <vector>

namespace Orv::Wardhopper {

struct PatientRepisitorySO {
    // Do not add to it once a pool has read it: entries are referred to by address.
    std::vector<PatientSO> Patients;
};

} // namespace Orv::Wardhopper
