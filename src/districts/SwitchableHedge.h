#pragma once
// SwitchableHedge: one hedge of a locked district, with a trigger volume around it. A carrier
// (an IDistrictInteractor on the scene object of the collider that touches the volume) coming in
// or going out is reported to the district, which shows or hides its purchase button. At the
// purchase the hedge puffs and its pieces shrink away.
#include "event/Event.h"
#include "scene/Component.h"

#include <vector>

namespace Kiln {
class GameObject;
class ParticleEffect;
} // namespace Kiln

namespace Orv::Wardhopper {

class SwitchableHedge : public Kiln::Component {
public:
    // A carrier came in; the argument is its reference object (IDistrictInteractor::ReceivingPoint).
    // Raised in the physics phase.
    Kiln::Event<Kiln::GameObject*> OnPurchaseZoneEnter;
    // A carrier left (any of them, even while another is still inside).
    Kiln::Event<> OnPurchaseZoneExit;

    // Played at the purchase; may be unset.
    Kiln::ParticleEffect* PoofHedgeVFX() const { return _poofHedgeVFX; }

    // Scene data.
    void SetHedgeTransforms(std::vector<Kiln::GameObject*> pieces) { _hedgeTransforms = std::move(pieces); }
    const std::vector<Kiln::GameObject*>& HedgeTransforms() const { return _hedgeTransforms; }
    void SetPoofHedgeVFX(Kiln::ParticleEffect* effect) { _poofHedgeVFX = effect; }

    // Starts, for every piece, a scale tween to 0 on all axes over `time` seconds, in-bounce;
    // returns at once.
    void ScaleZeroHedgesAfterTime(float time);

    void OnTriggerEnter(Kiln::Collider& other) override;
    void OnTriggerExit(Kiln::Collider& other) override;

private:
    std::vector<Kiln::GameObject*> _hedgeTransforms;
    Kiln::ParticleEffect* _poofHedgeVFX = nullptr;
};

} // namespace Orv::Wardhopper
