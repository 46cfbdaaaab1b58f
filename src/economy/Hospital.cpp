#include "economy/Hospital.h"

#include "core/Context.h"
#include "economy/MoneyHandler.h"
#include "log/Log.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "storage/StoredIntRange.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace Orv::Wardhopper {

namespace {
// Patients needed to leave a level. Only a damaged store holds a level large enough to overflow
// 32 bits here; such a level then simply needs the most patients an int can count.
std::int32_t PatientsForLevel(std::int32_t perLevel, std::int32_t level)
{
    const std::int64_t needed = static_cast<std::int64_t>(perLevel) * level;
    if (needed > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (needed < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(needed);
}
} // namespace

namespace {
// The 32-bit product of value, multiplier and level would be undefined once it overflows; a
// late-game payment that large is capped instead. A product below zero comes only from broken
// scene data (a negative value or multiplier); it pays nothing, since the money store would
// refuse it by throwing and the patient would be lost halfway through its delivery.
int Payment(std::int32_t value, std::int32_t multiplier, std::int32_t level)
{
    // The level is at least 1, so a partial product already beyond the 32-bit range stays beyond
    // it; clamping it there keeps the second multiplication inside 64 bits.
    constexpr std::int64_t bound = std::int64_t { 1 } << 31;
    const std::int64_t partial = std::clamp(static_cast<std::int64_t>(value) * multiplier, -bound, bound);
    const std::int64_t wide = partial * level;
    if (wide > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (wide < 0) {
        Kiln::Log::Warning("Hospital: a patient of value " + std::to_string(value) + " at multiplier "
            + std::to_string(multiplier) + " gives a negative payment; paid 0 instead");
        return 0;
    }
    return static_cast<int>(wide);
}
} // namespace

void Hospital::Awake()
{
    _receivingPoint = _recieverPoint;
    Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    // Nothing stored reads as 0, which means level 1. The game never stores a level below 1,
    // so a smaller one is a damaged store: starting at 1 keeps payments from turning negative
    // (which the money store refuses). A level above the highest is played as it stands; the
    // requirement and the payments saturate, so even the largest int is safe.
    const int storedLevel = LoadHospitalLevel();
    _currentHospitalLevel = storedLevel == 0
        ? 1
        : Kiln::IntoRange(settings, _hospitalLevelPrefsKey, storedLevel, { 1, std::numeric_limits<int>::max() });
    _requairedPatientAmount = PatientsForLevel(_patientsAmountForLevelUp, _currentHospitalLevel);
    // The count stays below the requirement: one that reached it would have levelled up with its
    // last patient. A larger one (and the next patient would overflow it) is a damaged store, read
    // as one short of the requirement, so the next patient completes the level as it would have.
    _currentPatientAmount = Kiln::IntoRange(settings, _hospitalPatientsAmountPrefsKey, LoadHospitalPatientsAmount(),
        { 0, std::max(_requairedPatientAmount, 1) - 1 });
}

void Hospital::AddPatient(Patient& patient)
{
    OnReceivePatient.Raise();
    AddMoney(Payment(patient.Value(), _perLevelMoneyMultiplier, _currentHospitalLevel));
    _pool->ReturnPatient(patient);
    ++_currentPatientAmount;
    SaveHospitalPatientsAmount(_currentPatientAmount);
    CheckLevelUp();
}

void Hospital::AddMoney(int moneyAmount)
{
    MoneyHandler::AddMoney(moneyAmount);
}

void Hospital::CheckLevelUp()
{
    if (_currentPatientAmount < _requairedPatientAmount)
        return;
    _currentPatientAmount = 0;
    SaveHospitalPatientsAmount(0);
    // At the top the count only starts over.
    if (_currentHospitalLevel >= _maxHospitalLevel)
        return;
    ++_currentHospitalLevel;
    _requairedPatientAmount = PatientsForLevel(_patientsAmountForLevelUp, _currentHospitalLevel);
    SaveHospitalLevel(_currentHospitalLevel);
    OnHospitalLevelUp();
}

void Hospital::OnHospitalLevelUp()
{
    OnLevelUP.Raise();
}

void Hospital::SaveHospitalLevel(int level)
{
    Kiln::Context::Current().Settings().SetInt(_hospitalLevelPrefsKey, level);
}

void Hospital::SaveHospitalPatientsAmount(int amount)
{
    Kiln::Context::Current().Settings().SetInt(_hospitalPatientsAmountPrefsKey, amount);
}

int Hospital::LoadHospitalLevel() const
{
    return Kiln::Context::Current().Settings().GetInt(_hospitalLevelPrefsKey, 0);
}

int Hospital::LoadHospitalPatientsAmount() const
{
    return Kiln::Context::Current().Settings().GetInt(_hospitalPatientsAmountPrefsKey, 0);
}

} // namespace Orv::Wardhopper
