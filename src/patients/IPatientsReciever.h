#pragma once
// Something that accepts patients: the ambulance (keeps them) and the hospital (pays for them).
namespace Kiln {
class GameObject;
}

namespace Orv::Wardhopper {

class Patient;

class IPatientsReciever {
public:
    virtual ~IPatientsReciever() = default;

    // Where patients are sent; hand-overs fly patients to its world position. Null only while
    // the scene data has not set it.
    virtual Kiln::GameObject* ReceivingPoint() const = 0;
    // Takes ownership of the patient: from now on the receiver places it, keeps it and passes it
    // on or returns it to the pool. The caller must forget the patient.
    virtual void AddPatient(Patient& patient) = 0;
};

} // namespace Orv::Wardhopper
