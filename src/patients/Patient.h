#pragma once
// Patient: the component on the root of every patient object. It knows its kind and money value
// and switches its pose and its contact volume; where it lies or rides is up to its owner.
#include "patients/PatientTypes.h"
#include "scene/Component.h"

#include <cstdint>

namespace Kiln {
class Animator;
class BoxCollider;
} // namespace Kiln

namespace Orv::Wardhopper {

class Patient : public Kiln::Component {
public:
    // Name of the carried pose's state on the patient's animator.
    static constexpr const char* BabyPoseState = "BabyPose";

    std::int32_t Value() const { return _value; }
    PatientTypes Type() const { return _type; }
    void Init(std::int32_t value, PatientTypes type);

    // The carried pose. Switching the patient's object off and on again brings back its default
    // (lying) pose, so a reused patient never lies in the carried one.
    void PlaybabyPoseAnim();
    // Off: the patient no longer causes trigger contacts (it is being carried).
    void TurnOffPatientCollider();
    void TurnOnPatientCollider();

    // Scene data, set by the template.
    Kiln::Animator* Animator() const { return _animator; }
    void SetAnimator(Kiln::Animator* animator) { _animator = animator; }
    Kiln::BoxCollider* Collider() const { return _collider; }
    void SetCollider(Kiln::BoxCollider* collider) { _collider = collider; }

private:
    Kiln::Animator* _animator = nullptr;
    Kiln::BoxCollider* _collider = nullptr;
    std::int32_t _value = 0;
    PatientTypes _type = PatientTypes::CommonPatient;
};

} // namespace Orv::Wardhopper
