#include "districts/SwitchableHedge.h"

#include "patients/IDistrictInteractor.h"
#include "physics/Collider.h"
#include "scene/GameObject.h"
#include "tween/Tweens.h"

namespace Orv::Wardhopper {

void SwitchableHedge::ScaleZeroHedgesAfterTime(float time)
{
    for (Kiln::GameObject* piece : _hedgeTransforms)
        Kiln::Tweens::Scale(piece->Transform(), Kiln::Vector3 { 0.0f }, time).SetEase(Kiln::Ease::InBounce);
}

void SwitchableHedge::OnTriggerEnter(Kiln::Collider& other)
{
    if (IDistrictInteractor* interactor = other.Object().GetComponent<IDistrictInteractor>())
        OnPurchaseZoneEnter.Raise(interactor->ReceivingPoint());
}

void SwitchableHedge::OnTriggerExit(Kiln::Collider& other)
{
    if (other.Object().GetComponent<IDistrictInteractor>())
        OnPurchaseZoneExit.Raise();
}

} // namespace Orv::Wardhopper
