#pragma once
// HospitalFireworks: the celebration of a completed hospital level. On every OnLevelUP of its
// hospital it switches the level flow's fireworks on (the level flow hides them whenever a level
// loads) and plays them for `ShowSeconds`, then stops them; sparks already out fall and fade.
//
// The fireworks are built once with the level flow and their particles are pooled there, so a
// level-up allocates nothing. The component follows the hospital while enabled; it lives in the
// level, beside the hospital, so a level that goes takes the subscription with it.
#include "scene/Component.h"

namespace Kiln {
class ParticleEffect;
}

namespace Orv::Wardhopper {

class Hospital;

class HospitalFireworks : public Kiln::Component {
public:
    // Seconds the shells go on bursting after a level-up.
    static constexpr float ShowSeconds = 2.6f;

    // Scene data; set before the component runs.
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetFireworks(Kiln::ParticleEffect* fireworks) { _fireworks = fireworks; }

    Kiln::ParticleEffect* Fireworks() const { return _fireworks; }
    // Seconds of the show left; 0 while none runs.
    float ShowLeft() const { return _showLeft; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Celebrate();

    Hospital* _hospital = nullptr;
    Kiln::ParticleEffect* _fireworks = nullptr;
    float _showLeft = 0.0f;
};

} // namespace Orv::Wardhopper
