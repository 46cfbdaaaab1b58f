#pragma once
// Invariants: read-only checks of the game after every frame (--check). A broken one is logged
// with the frame, the invariant and the objects involved, and ends the run with exit status 3.
//
//   - every patient is held by exactly one of: the pool (idle), a district (lying), the stack
//     (carried, flying to the ambulance included), the ambulance (loaded, walking into the
//     hospital included);
//   - the stack holds at most CharacterCapacity patients;
//   - a load never leaves the ambulance holding more than PatientsCapacity;
//   - money is never negative;
//   - the stored money, hospital level and hospital count equal the values in memory.
//
// The checks find the city through the game scene's CityAssets once it is built; before that
// there is nothing to check. They allocate nothing once their scratch lists have grown.
#include "FrameHook.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <span>

namespace Kiln {
class Scene;
}

namespace Orv::Wardhopper {
class CityAssets;
struct CityParts;
struct DistrictParts;
class Patient;
} // namespace Orv::Wardhopper

namespace Orv::Wardhopper::App {

struct InvariantBreach {
    std::int64_t frame = 0; // the engine's frame count after the frame that broke it
    std::string invariant; // which one, as named in Invariants.h
    std::string objects; // the objects involved and what is wrong with them
};

class Invariants final : public FrameHook {
public:
    static constexpr int BrokenStatus = 3;

    bool AfterFrame(Kiln::Engine& engine) override;
    int ExitStatus() const override { return _breach ? BrokenStatus : 0; }

    // Checks the city as it stands now and logs the first broken invariant; later calls after a
    // breach check again. `frame` goes into the breach.
    std::optional<InvariantBreach> Check(const CityParts& city, std::int64_t frame);

    // The breach that ended the run, if any.
    const std::optional<InvariantBreach>& Breach() const { return _breach; }
    std::int64_t FramesChecked() const { return _framesChecked; }

private:
    std::optional<InvariantBreach> Find(const CityParts& city, std::int64_t frame);
    std::optional<InvariantBreach> CheckOwners(const CityParts& city, std::int64_t frame);

    struct OwnerList {
        const DistrictParts* district; // null: the pool, the stack or the ambulance
        std::span<Patient* const> patients;
    };

    const CityAssets* _assets = nullptr;
    std::vector<OwnerList> _owners; // scratch: every holder of patients
    std::optional<InvariantBreach> _breach;
    std::int64_t _framesChecked = 0;
    std::size_t _lastAmbulanceLoad = 0;
    // Every patient in the city's scene, in scene order, as found when the scene last had
    // _patientSceneObjects objects; the same sorted by address, and how many holders list each.
    std::vector<Patient*> _patients;
    const Kiln::Scene* _patientScene = nullptr;
    std::size_t _patientSceneObjects = 0;
    std::vector<const Patient*> _byAddress;
    std::vector<int> _held;
};

} // namespace Orv::Wardhopper::App
