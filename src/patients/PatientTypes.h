#pragma once
#include <cstdint>
#include <string>

namespace Orv::Wardhopper {

// The kinds of patient; each has its own look and money value.
enum class PatientTypes : std::int32_t {
    CommonPatient = 0,
    RarePatient = 1,
    EpicPatient = 2,
};

// The kind's name as written above ("RarePatient"); a value outside the kinds gives its number.
std::string ToString(PatientTypes type);

} // namespace Orv::Wardhopper
