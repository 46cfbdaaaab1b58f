/*
 * Looks up the tuned money for one delivered patient by its kind; an unlisted kind is paid as a
 * common one.
 */
#include "city/layout/CityLayout.h"

namespace Orv::Wardhopper {

std::int32_t CityTuning::PatientValue(PatientTypes kind) const
{
    switch (kind) {
    case PatientTypes::CommonPatient:
        return commonPatientValue;
    case PatientTypes::RarePatient:
        return rarePatientValue;
    case PatientTypes::EpicPatient:
        return epicPatientValue;
    }
    return commonPatientValue;
}

} // namespace Orv::Wardhopper
