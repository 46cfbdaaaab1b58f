/*
 * Keeps a label in step with a hospital's patient count, listening to the hospital's events while
 * enabled and drawing once at start, so the label is filled before the first event.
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

void HospitalProgress::RefreshProgressText()
{
    // After a level-up from level 1 with a step of 10, the hospital has already reset its count
    // and raised the requirement, so this shows 0/20.
    _hospitalCounter->SetText(
        std::to_string(_hospital->CurrentPatientAmount()) + "/" + std::to_string(_hospital->RequairedPatientAmount()));
}

} // namespace Orv::Wardhopper
