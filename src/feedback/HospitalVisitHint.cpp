/*
 * Shows a hint while the ambulance is at the hospital, with words that depend on whether patients
 * are still to be received. Arrival takes a count of those on board, each reception lowers it, and
 * departure resets the visit and hides the hint.
 */
#include "feedback/HospitalVisitHint.h"

#include "ambulance/Ambulance.h"
#include "economy/Hospital.h"
#include "scene/GameObject.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper {

void HospitalVisitHint::Awake()
{
    if (_hint)
        _hint->SetActive(false);
}

void HospitalVisitHint::OnEnable()
{
    if (_ambulance) {
        _ambulance->AmbulanceReachedHospital.Subscribe(this, &HospitalVisitHint::OnReached);
        _ambulance->AmbulanceDistancedHospital.Subscribe(this, &HospitalVisitHint::OnLeft);
    }
    if (_hospital)
        _hospital->OnReceivePatient.Subscribe(this, &HospitalVisitHint::OnReceived);
}

void HospitalVisitHint::OnDisable()
{
    if (_ambulance) {
        _ambulance->AmbulanceReachedHospital.Unsubscribe(this, &HospitalVisitHint::OnReached);
        _ambulance->AmbulanceDistancedHospital.Unsubscribe(this, &HospitalVisitHint::OnLeft);
    }
    if (_hospital)
        _hospital->OnReceivePatient.Unsubscribe(this, &HospitalVisitHint::OnReceived);
}

void HospitalVisitHint::OnReached()
{
    _atHospital = true;
    // With 3 on board, the first two receptions leave the words alone and the third brings the
    // count to 0 and switches to AllIn; with none on board, AllIn shows at once.
    _goingIn = _ambulance->CurrentPatientsAmount();
    Show(_goingIn > 0 ? GoingIn : AllIn);
}

void HospitalVisitHint::OnReceived()
{
    // Receptions away from the hospital or beyond the arrival count are ignored, so the count
    // never goes negative.
    if (!_atHospital || _goingIn <= 0)
        return;
    if (--_goingIn == 0)
        Show(AllIn);
}

void HospitalVisitHint::OnLeft()
{
    _atHospital = false;
    _goingIn = 0;
    _shown = false;
    if (_hint)
        _hint->SetActive(false);
}

void HospitalVisitHint::Show(std::string_view words)
{
    if (_text)
        _text->SetText(words);
    _shown = true;
    if (_hint)
        _hint->SetActive(true);
}

} // namespace Orv::Wardhopper
