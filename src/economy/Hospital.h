#pragma once
// Hospital: the end of every patient's road. Each received patient is paid for into the money
// store, given back to the patient pool and counted toward the next hospital level; the level
// multiplies later payments. Level and count live in stored settings ("HospitalLevel",
// "CurrentPatientsAmount") and are written at every change.
#include "event/Event.h"
#include "patients/IPatientsReciever.h"
#include "scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Orv::Wardhopper {

class PatientPool;

class Hospital : public Kiln::Component, public IPatientsReciever {
public:
    // Stored-settings keys of the hospital's level (0 or absent: level 1) and of the patients
    // counted towards its next level.
    static constexpr std::string_view LevelKey = "HospitalLevel";
    static constexpr std::string_view PatientsAmountKey = "CurrentPatientsAmount";

    // At the very start of every AddPatient, before anything changes: a listener reading
    // CurrentPatientAmount sees the count without this patient.
    Kiln::Event<> OnReceivePatient;
    // After a level-up has been applied and stored. Not raised when the count starts over at the
    // highest level.
    Kiln::Event<> OnLevelUP;

    // Raises OnReceivePatient, pays Value x multiplier x level (at the level before any level-up
    // this patient causes), returns the patient to the pool, counts and stores it, then applies
    // the level rule. The payment is capped at the largest 32-bit value; one below zero (only
    // broken data makes one) pays nothing and is logged as a warning.
    void AddPatient(Patient& patient) override;
    Kiln::GameObject* ReceivingPoint() const override { return _receivingPoint; }

    std::int32_t CurrentPatientAmount() const { return _currentPatientAmount; }
    // Patients that complete the current level: patients-per-level-step x level.
    std::int32_t RequairedPatientAmount() const { return _requairedPatientAmount; }
    std::int32_t CurrentHospitalLevel() const { return _currentHospitalLevel; }

    // Scene data.
    void SetPool(PatientPool* pool) { _pool = pool; }
    void SetRecieverPoint(Kiln::GameObject* point) { _recieverPoint = point; }
    std::int32_t MaxHospitalLevel() const { return _maxHospitalLevel; }
    void SetMaxHospitalLevel(std::int32_t level) { _maxHospitalLevel = level; }
    std::int32_t PerLevelMoneyMultiplier() const { return _perLevelMoneyMultiplier; }
    void SetPerLevelMoneyMultiplier(std::int32_t multiplier) { _perLevelMoneyMultiplier = multiplier; }
    std::int32_t PatientsAmountForLevelUp() const { return _patientsAmountForLevelUp; }
    void SetPatientsAmountForLevelUp(std::int32_t amount) { _patientsAmountForLevelUp = amount; }

    // Reads level and count from stored settings. A level below 1 reads as 1 and a count outside
    // 0 to one short of the requirement as the nearest of those, each with a warning naming its key
    // and stored so (only a damaged store holds one); a level above MaxHospitalLevel is kept.
    void Awake() override;

private:
    void AddMoney(int moneyAmount);
    void CheckLevelUp();
    void OnHospitalLevelUp();
    void SaveHospitalLevel(int level);
    void SaveHospitalPatientsAmount(int amount);
    int LoadHospitalLevel() const;
    int LoadHospitalPatientsAmount() const;

    PatientPool* _pool = nullptr;
    Kiln::GameObject* _recieverPoint = nullptr;
    std::int32_t _currentHospitalLevel = 1;
    std::int32_t _maxHospitalLevel = 5;
    std::int32_t _perLevelMoneyMultiplier = 1;
    std::int32_t _patientsAmountForLevelUp = 10;
    const std::string _hospitalLevelPrefsKey { LevelKey };
    const std::string _hospitalPatientsAmountPrefsKey { PatientsAmountKey };
    std::int32_t _currentPatientAmount = 0;
    std::int32_t _requairedPatientAmount = 0;
    Kiln::GameObject* _receivingPoint = nullptr;
};

} // namespace Orv::Wardhopper
