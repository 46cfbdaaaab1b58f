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

    // Room for the carriers that can be inside at once (the paramedic, the car and their parts).
    SwitchableHedge() { _inside.reserve(8); }

    void OnTriggerEnter(Kiln::Collider& other) override;
    void OnTriggerExit(Kiln::Collider& other) override;
    // A carrier's collider switched off inside the volume (the paramedic getting into the car,
    // the car's trigger off while driving) ends its touch without an exit; it is reported as
    // leaving here, so the district's button never stays up for a carrier that is gone.
    void FixedUpdate() override;

private:
    std::vector<Kiln::GameObject*> _hedgeTransforms;
    Kiln::ParticleEffect* _poofHedgeVFX = nullptr;
    // Carriers' colliders inside the volume now, in the order they came in.
    std::vector<Kiln::Collider*> _inside;
};

} // namespace Orv::Wardhopper
