/*
 * Checks the running game's state after each frame and stops at the first broken rule.
 * AfterFrame() waits for the city, then calls Check(), which logs what Find() reports; Find()
 * begins with CheckOwners() and goes on to capacities, money and stored values. A breach is kept
 * in _breach and makes AfterFrame() return false. The patient lists and the last ambulance load
 * are carried from one frame to the next.
 */
#include "checks/Invariants.h"

#include "ambulance/Ambulance.h"
#include "city/CityAssets.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "feedback/Tutorial.h"
#include "log/Log.h"
#include "patients/Patient.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "time/Time.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace Orv::Wardhopper::App {
namespace {

// The kinds whose idle lists are asked of the pool. A kind left out here would have its idle
// patients reported as held by no one.
constexpr std::array<PatientTypes, 3> Kinds { PatientTypes::CommonPatient, PatientTypes::RarePatient,
    PatientTypes::EpicPatient };

// The index is the patient's place in the scene search, which tells apart patients that share a
// name.
std::string Describe(const Patient& patient, std::size_t index)
{
    return "patient '" + patient.Object().Name() + "' (" + ToString(patient.Type()) + ", #" + std::to_string(index)
        + " in the scene)";
}

InvariantBreach MakeBreach(std::int64_t frame, std::string invariant, std::string objects)
{
    return InvariantBreach { frame, std::move(invariant), std::move(objects) };
}

} // namespace

bool Invariants::AfterFrame(Kiln::Engine& engine)
{
    if (!_assets) {
        // Only until the game scene is up; afterwards the pointer is kept.
        _assets = engine.Scenes().FindObjectOfType<CityAssets>();
        if (!_assets)
            return true;
    }
    // The assets object can exist before its city is built. Such frames pass and are not counted
    // as checked.
    if (!_assets->City().root)
        return true;
    ++_framesChecked;
    if (auto breach = Check(_assets->City(), engine.Time().FrameCount())) {
        _breach = std::move(breach);
        return false;
    }
    return true;
}

std::optional<InvariantBreach> Invariants::Check(const CityParts& city, std::int64_t frame)
{
    std::optional<InvariantBreach> breach = Find(city, frame);
    if (breach)
        Kiln::Log::Error("invariant broken at frame " + std::to_string(breach->frame) + ": " + breach->invariant + ": "
            + breach->objects);
    return breach;
}

std::optional<InvariantBreach> Invariants::CheckOwners(const CityParts& city, std::int64_t frame)
{
    // Without the pool, idle patients would seem to have no owner, so nothing is judged until it
    // exists.
    if (!city.pool || !city.root)
        return std::nullopt;
    // Refilled on every call, so that a holder that has appeared or gone since the last frame is
    // accounted for.
    _owners.clear();
    for (PatientTypes kind : Kinds)
        _owners.push_back({ nullptr, city.pool->IdlePatients(kind) });
    for (const DistrictParts& district : city.districts)
        if (district.spawner)
            _owners.push_back({ &district, district.spawner->Patients() });
    if (city.paramedic.stacker)
        _owners.push_back({ nullptr, city.paramedic.stacker->Patients() });
    if (const Ambulance* ambulance = city.ambulance.ambulance)
        _owners.push_back({ nullptr, ambulance->Patients() });
    if (const Tutorial* tutorial = city.tutorial.tutorial)
        _owners.push_back({ nullptr, tutorial->HeldPatient() });
    // Named only for the message, so a frame that holds allocates nothing.
    const auto name = [&](const OwnerList& owner) -> std::string {
        // Tells holders apart by the address of their patient data. This works because name() is
        // called only for a holder that lists at least one patient; whatever matches no other
        // holder is the pool.
        if (owner.district)
            return "district '" + owner.district->root->Name() + "'";
        if (city.paramedic.stacker && owner.patients.data() == city.paramedic.stacker->Patients().data())
            return "the paramedic's stack";
        if (const Ambulance* ambulance = city.ambulance.ambulance;
            ambulance && owner.patients.data() == ambulance->Patients().data())
            return ambulance->IsTransferring() ? "the ambulance (walking to the hospital)" : "the ambulance";
        if (const Tutorial* tutorial = city.tutorial.tutorial;
            tutorial && owner.patients.data() == tutorial->HeldPatient().data() && !owner.patients.empty())
            return "the tutorial";
        return "the pool";
    };

    // The scene's patients are looked for again only when its objects change: a walk over the
    // whole city every frame grew with the city, and patients come and go from a pool, never
    // made or destroyed on their own.
    const Kiln::Scene& scene = city.root->OwnerScene();
    if (&scene != _patientScene || scene.ObjectCount() != _patientSceneObjects) {
        _patients.clear();
        scene.FindObjectsOfType<Patient>(_patients, true);
        _patientScene = &scene;
        _patientSceneObjects = scene.ObjectCount();
        // A second list, sorted by address for binary search, while _patients keeps the scene's
        // order for the index in messages. _held runs parallel to the sorted list, so it must be
        // indexed through slot().
        _byAddress.assign(_patients.begin(), _patients.end());
        // std::less gives a total order even for pointers to unrelated objects, which the plain <
        // operator does not promise.
        std::sort(_byAddress.begin(), _byAddress.end(), std::less<const Patient*>());
        _held.resize(_byAddress.size());
    }
    // Each holder's patients counted once, found by address: the time grows with the patients,
    // not with patients times holders.
    const auto slot = [&](const Patient* patient) -> std::ptrdiff_t {
        // lower_bound returns the first address not below the one sought, which may belong to
        // another patient, hence the equality test. -1 means the patient is not in this scene.
        const auto it = std::lower_bound(_byAddress.begin(), _byAddress.end(), patient, std::less<const Patient*>());
        return it != _byAddress.end() && *it == patient ? it - _byAddress.begin() : -1;
    };
    // The counts outlive the call and have to start from zero, or last frame's owners would be
    // added to this frame's.
    std::fill(_held.begin(), _held.end(), 0);
    const OwnerList* foreign = nullptr;
    for (const OwnerList& owner : _owners)
        for (const Patient* held : owner.patients) {
            // Each listing counts, so a patient in a district and on the stack reaches 2, and so
            // does one listed twice by the same holder. Only the first holder with an unknown
            // patient is remembered.
            if (const std::ptrdiff_t at = slot(held); at >= 0)
                ++_held[static_cast<std::size_t>(at)];
            else if (!foreign)
                foreign = &owner;
        }
    for (std::size_t i = 0; i < _patients.size(); ++i) {
        const Patient* patient = _patients[i];
        // slot() cannot give -1 here, because the sorted list holds the same patients as
        // _patients.
        const int held = _held[static_cast<std::size_t>(slot(patient))];
        if (held == 1)
            continue;
        std::string holders;
        for (const OwnerList& owner : _owners) {
            // Searching all the lists again is slow but happens only once a breach is certain. A
            // holder that lists the patient twice is named twice.
            const auto n = std::count(owner.patients.begin(), owner.patients.end(), patient);
            for (std::ptrdiff_t k = 0; k < n; ++k)
                holders += (holders.empty() ? "" : " and ") + name(owner);
        }
        return MakeBreach(frame, "every patient has exactly one owner",
            Describe(*patient, i) + (held == 0 ? " is held by no one" : " is held by " + holders));
    }
    // A holder may also list what is not a patient of this scene at all.
    if (foreign)
        return MakeBreach(
            frame, "every patient has exactly one owner", name(*foreign) + " holds a patient that is not in the city");
    return std::nullopt;
}

std::optional<InvariantBreach> Invariants::Find(const CityParts& city, std::int64_t frame)
{
    // Ownership goes first, so a patient in two places is reported as that rather than through a
    // capacity it also upsets.
    if (auto breach = CheckOwners(city, frame))
        return breach;

    if (const PatientsStacker* stacker = city.paramedic.stacker) {
        const auto carried = static_cast<std::int64_t>(stacker->Patients().size());
        if (carried > stacker->CharacterCapacity())
            return MakeBreach(frame, "the stack holds at most CharacterCapacity",
                "the paramedic's stack holds " + std::to_string(carried) + " patients, CharacterCapacity is "
                    + std::to_string(stacker->CharacterCapacity()));
    }

    if (const Ambulance* ambulance = city.ambulance.ambulance) {
        const std::size_t loaded = ambulance->Patients().size();
        // Only growth is judged: with a capacity of 4, going from 4 to 5 is a breach, while a load
        // that stays at 5 is not reported again. The last load is updated before the test, so the
        // next frame compares with this one.
        const bool grew = loaded > _lastAmbulanceLoad;
        _lastAmbulanceLoad = loaded;
        if (grew && static_cast<std::int64_t>(loaded) > ambulance->PatientsCapacity())
            return MakeBreach(frame, "a load never fills the ambulance past its capacity",
                "the ambulance was loaded to " + std::to_string(loaded) + " patients, PatientsCapacity is "
                    + std::to_string(ambulance->PatientsCapacity()));
    }

    const int money = MoneyHandler::MoneyData().Value();
    if (money < 0)
        return MakeBreach(frame, "money is never negative", "the balance is " + std::to_string(money));

    const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    // Compares one setting with its live value and names the key and both numbers when they
    // differ.
    const auto stored = [&](std::string_view key, int inMemory, int storedValue) -> std::optional<InvariantBreach> {
        if (storedValue == inMemory)
            return std::nullopt;
        return MakeBreach(frame, "stored values equal the values in memory",
            "'" + std::string(key) + "' is stored as " + std::to_string(storedValue) + ", in memory it is "
                + std::to_string(inMemory));
    };
    // A missing balance reads as 0, so it passes only while the balance in memory is 0 too.
    if (auto breach = stored(MoneyHandler::MoneyStoreKey, money, settings.GetInt(MoneyHandler::MoneyStoreKey, 0)))
        return breach;
    if (const Hospital* hospital = city.hospital.hospital) {
        // An absent or zero level is read as level 1.
        const int level = settings.GetInt(Hospital::LevelKey, 0);
        // Only a stored 0 is mapped: 0 matches level 1 in memory, while a stored 2 must meet
        // exactly 2.
        if (auto breach = stored(Hospital::LevelKey, hospital->CurrentHospitalLevel(), level == 0 ? 1 : level))
            return breach;
        if (auto breach = stored(Hospital::PatientsAmountKey, hospital->CurrentPatientAmount(),
                settings.GetInt(Hospital::PatientsAmountKey, 0)))
            return breach;
    }
    return std::nullopt;
}

} // namespace Orv::Wardhopper::App
