#pragma once
// ITutorialMarkers: the three screen markers the first-run tutorial brings up as its camera
// arrives at each sight. The screen markers' spawner answers it; the tutorial holds it by this
// interface only, so it can run (without markers) where no markers are built.
namespace Orv::Wardhopper {

class Patient;

class ITutorialMarkers {
public:
    virtual ~ITutorialMarkers() = default;

    // Over the tutorial's first patient, until it is picked up.
    virtual void ShowPatientMarker(Patient& patient) = 0;
    // The ambulance's and the hospital's markers; `show` is true from the tutorial.
    virtual void CreateAmbulanceMarker(bool show) = 0;
    virtual void CreateHospitalMarker(bool show) = 0;
};

} // namespace Orv::Wardhopper
