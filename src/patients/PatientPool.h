#pragma once
// PatientPool: makes every patient when the scene starts (a fixed number per kind, each kind under
// its own container object "<Kind>_Pool") and lends them out.
//
// Taking only switches a patient on; the taker places it and turns its collider on. Returning
// parents it to the pool's own object (keeping its local values) and switches it off. When a
// kind runs dry a new patient of that kind is made, so a kind is never capped.
#include "patients/ComponentPoolDictionary.h"
#include "patients/Patient.h"
#include "patients/PatientRepisitorySO.h"
#include "patients/PatientTypes.h"
#include "scene/Component.h"

#include <span>
#include <unordered_map>

namespace Orv::Wardhopper {

class PatientPool : public Kiln::Component {
public:
    // Throws std::out_of_range for a kind the repository does not list; nothing changes.
    Patient& TakePatient(PatientTypes type);
    // Throws std::out_of_range for a kind the repository does not list; nothing changes.
    void ReturnPatient(Patient& patient);

    // Patients of a kind now idle in the pool, and made in all (idle or out); 0 for unknown kinds.
    int IdleCount(PatientTypes type) const;
    int MadeCount(PatientTypes type) const;
    // The patients of a kind now idle in the pool (empty for unknown kinds). Read-only: for checks
    // that every patient has exactly one owner.
    std::span<Patient* const> IdlePatients(PatientTypes type) const;

    // Scene data, read once on creation.
    void SetPatientRepository(const PatientRepisitorySO* repository) { _patientRepository = repository; }
    int PatientsOfTypeAmount() const { return _patientsOfTypeAmount; }
    void SetPatientsOfTypeAmount(int amount) { _patientsOfTypeAmount = amount; }

    void Awake() override;

private:
    struct Counts {
        int idle = 0;
        int made = 0;
    };

    void CreatePool(const PatientSO& patientSO);
    Patient* CreatePatient(const PatientSO& patientSO, Kiln::GameObject& parent);

    const PatientRepisitorySO* _patientRepository = nullptr;
    int _patientsOfTypeAmount = 7;
    ComponentPoolDictionary<PatientTypes, Patient> _pools { 5 };
    std::unordered_map<PatientTypes, Counts> _counts;
};

} // namespace Orv::Wardhopper
