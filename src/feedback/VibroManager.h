#pragma once
// Asks for a light pulse when the paramedic starts a pick-up wait and when its stack starts
// flying into the ambulance. Subscribed only while enabled.
#include "scene/Component.h"

namespace Orv::Wardhopper {

class PatientsStacker;

class VibroManager : public Kiln::Component {
public:
    // Scene data.
    void SetStacker(PatientsStacker* stacker) { _stacker = stacker; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayLightVibro();

    PatientsStacker* _stacker = nullptr;
};

} // namespace Orv::Wardhopper
