#pragma once
// CityAssets: the game scene's data assets for one run: the layout read from its file, the patient
// kinds made from it, and the level templates that build the city. A component, so they live
// exactly as long as the game scene whose objects refer to them by address.
#include "city/CityLevel.h"
#include "city/layout/CityLayout.h"
#include "patients/PatientRepisitorySO.h"
#include "scene/Component.h"
#include "shell/TemplatesContainer.h"

namespace Orv::Wardhopper {

class CityAssets : public Kiln::Component {
public:
    CityAssets(CityLayout layout, CityScreen screen);

    const CityLayout& Layout() const { return _layout; }
    const PatientRepisitorySO& Patients() const { return _patients; }
    // One level, the city; a later level list may reuse the same layout.
    const Harrowmint::TemplatesContainer& Levels() const { return _levels; }
    // The parts of the city built last, for whoever wires the scene around it (nullptr parts
    // until the level is built).
    const CityParts& City() const { return _city; }
    // The level flow's fireworks, for the cities built from now on.
    void SetFireworks(Kiln::ParticleEffect* fireworks) { _screen.fireworks = fireworks; }

private:
    CityLayout _layout;
    CityScreen _screen;
    PatientRepisitorySO _patients;
    Harrowmint::TemplatesContainer _levels;
    CityParts _city;
};

} // namespace Orv::Wardhopper
