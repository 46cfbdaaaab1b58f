#include "feedback/HospitalFireworks.h"

#include "core/Engine.h"
#include "economy/Hospital.h"
#include "particles/ParticleEffect.h"
#include "scene/GameObject.h"
#include "time/Time.h"

namespace Orv::Wardhopper {

void HospitalFireworks::OnEnable()
{
    if (_hospital)
        _hospital->OnLevelUP.Subscribe(this, &HospitalFireworks::Celebrate);
}

void HospitalFireworks::OnDisable()
{
    if (_hospital)
        _hospital->OnLevelUP.Unsubscribe(this, &HospitalFireworks::Celebrate);
    _showLeft = 0.0f;
}

void HospitalFireworks::Celebrate()
{
    if (!_fireworks)
        return;
    // Switched on first: an effect whose object is off ignores Play().
    _fireworks->Object().SetActive(true);
    _fireworks->Play();
    _showLeft = ShowSeconds;
}

void HospitalFireworks::Update()
{
    if (_showLeft <= 0.0f)
        return;
    _showLeft -= Engine().Time().DeltaTime();
    if (_showLeft <= 0.0f) {
        _showLeft = 0.0f;
        // The level flow may have hidden them meanwhile; stopping a stopped effect is harmless.
        if (_fireworks)
            _fireworks->Stop();
    }
}

} // namespace Orv::Wardhopper
