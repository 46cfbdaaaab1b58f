#pragma once
// Something that enters districts and carries patients: the paramedic's stacker and the
// ambulance. District triggers and hedges find it on the scene object of the collider that
// touches them.
namespace Kiln {
class GameObject;
}

namespace Orv::Wardhopper {

class IDistrictInteractor {
public:
    virtual ~IDistrictInteractor() = default;

    // The interactor's reference object (the ambulance's receiving point, or the paramedic's own
    // object); purchasable districts use its position.
    virtual Kiln::GameObject* ReceivingPoint() const = 0;
    // Whether it could take at least one more patient now.
    virtual bool CanÑontainMorePatients() const = 0;
};

} // namespace Orv::Wardhopper
