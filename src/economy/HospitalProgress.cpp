/*
 * Keeps a label in step with the hospital by two routes: its events, and a per-frame comparison
 * with the numbers last written.
 */
#include "economy/HospitalProgress.h"

#include "economy/Hospital.h"
#include "ui/TextLabel.h"

#include <string>

namespace Orv::Wardhopper {

void HospitalProgress::OnEnable()
{
    _hospital->OnLevelUP.Subscribe(this, &HospitalProgress::RefreshProgressText);
    _hospital->OnReceivePatient.Subscribe(this, &HospitalProgress::RefreshProgressText);
}

void HospitalProgress::OnDisable()
{
    _hospital->OnLevelUP.Unsubscribe(this, &HospitalProgress::RefreshProgressText);
    _hospital->OnReceivePatient.Unsubscribe(this, &HospitalProgress::RefreshProgressText);
}

void HospitalProgress::Start()
{
    RefreshProgressText();
}

void HospitalProgress::LateUpdate()
{
    // With 3/10 shown, the next patient raises OnReceivePatient while the count is still 3; this
    // check then finds 4 and rewrites the label.
    if (_hospital->CurrentPatientAmount() != _shownCount || _hospital->RequairedPatientAmount() != _shownRequired)
        RefreshProgressText();
}

void HospitalProgress::RefreshProgressText()
{
    // Recorded on every refresh, so LateUpdate leaves the label alone until a number changes.
    _shownCount = _hospital->CurrentPatientAmount();
    _shownRequired = _hospital->RequairedPatientAmount();
    _hospitalCounter->SetText(
        std::to_string(_hospital->CurrentPatientAmount()) + "/" + std::to_string(_hospital->RequairedPatientAmount()));
}

} // namespace Orv::Wardhopper
