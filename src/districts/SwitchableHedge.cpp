/*
 * Tracks which carriers' colliders are inside the hedge's trigger volume and turns their comings
 * and goings into purchase-zone events. Entry and exit callbacks keep the list, and the physics
 * step drops colliders that stopped running without an exit callback.
 */
#include "districts/SwitchableHedge.h"

#include "patients/IDistrictInteractor.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"
#include "tween/Tweens.h"

#include <algorithm>

namespace Orv::Wardhopper {

void SwitchableHedge::ScaleZeroHedgesAfterTime(float time)
{
    for (Kiln::GameObject* piece : _hedgeTransforms)
        Kiln::Tweens::Scale(piece->Transform(), Kiln::Vector3 { 0.0f }, time).SetEase(Kiln::Ease::InBounce);
}

void SwitchableHedge::OnTriggerEnter(Kiln::Collider& other)
{
    // Colliders whose object has no interactor are ignored, so they neither enter the list nor
    // raise an event.
    if (IDistrictInteractor* interactor = other.Object().GetComponent<IDistrictInteractor>()) {
        _inside.push_back(&other);
        OnPurchaseZoneEnter.Raise(interactor->ReceivingPoint());
    }
}

void SwitchableHedge::OnTriggerExit(Kiln::Collider& other)
{
    if (other.Object().GetComponent<IDistrictInteractor>()) {
        if (const auto at = std::find(_inside.begin(), _inside.end(), &other); at != _inside.end())
            _inside.erase(at);
        OnPurchaseZoneExit.Raise();
    }
}

void SwitchableHedge::FixedUpdate()
{
    for (std::size_t i = 0; i < _inside.size();) {
        if (_inside[i]->IsRunning()) {
            ++i;
            continue;
        }
        // The index stays put after an erase because the next element slides into it: with three
        // entries and the one at 1 removed, the old entry 2 is tested next at 1.
        _inside.erase(_inside.begin() + static_cast<std::ptrdiff_t>(i));
        OnPurchaseZoneExit.Raise();
    }
}

} // namespace Orv::Wardhopper
