/*
 * Turns a kind into text for container names and error messages; a value such as 7 matches no case
 * and becomes "7".
 */
#include "patients/PatientTypes.h"

namespace Orv::Wardhopper {

std::string ToString(PatientTypes type)
{
    switch (type) {
    case PatientTypes::CommonPatient:
        return "CommonPatient";
    case PatientTypes::RarePatient:
        return "RarePatient";
    case PatientTypes::EpicPatient:
        return "EpicPatient";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Orv::Wardhopper
