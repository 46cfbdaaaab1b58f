#pragma once
// Report: the summary of one run (--report FILE), written as JSON when the run ends, also when
// it ends by a broken invariant.
//
// It only watches: the money store's events (earned, spent), the hospital's events (patients
// delivered, levels reached), and the stored upgrade levels and district purchases, read after
// each frame in which money was spent (and the frame after). Times are game seconds since the
// run began. Keys come in a fixed order, one top-level key a line, numbers in a fixed format, so
// two reports of the same run are equal byte for byte but for the "wallSeconds" line:
//
//   seed, frames, gameSeconds, wallSeconds,
//   money { earned, spent, held }, hospital { level, count },
//   upgrades { CharacterSpeedLevel, CharacterCapacityLevel, AmbulanceSpeedLevel,
//              AmbulanceCapacityLevel },
//   districtsBought [ names ], patientsDelivered,
//   hospitalLevels [ { time, level } ]   each level reached during the run
//   purchases [ { time, key, value } ]   each upgrade level or district bought during the run, at
//                                        the time of its payment
//   invariants { checked, held [, frame, invariant, objects] }
//   series [ { time, money, level } ]    every 10 s of game time, and at the end
#include "FrameHook.h"

#include "event/Event.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
class CityAssets;
class Hospital;
} // namespace Orv::Wardhopper

namespace Orv::Wardhopper::App {

class Invariants;

class Report final : public FrameHook {
public:
    // Game seconds between two points of the series.
    static constexpr double SeriesInterval = 10.0;

    // The districts that may be bought are the game scene's layout's, read when the scene is up.
    // Subscribes to the money store of the current context, which must outlive it.
    Report(Kiln::Engine& engine, std::uint64_t seed);
    ~Report() override;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    bool AfterFrame(Kiln::Engine& engine) override;

    // The checker whose verdict the report gives (null: the invariants were not checked).
    void SetInvariants(const Invariants* invariants) { _invariants = invariants; }

    // The report as it stands now; wall time is measured from the report's making.
    std::string Json() const;
    // False with the reason when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;

    std::int64_t Frames() const { return _frames; }
    std::int64_t PatientsDelivered() const { return _delivered; }

private:
    struct LevelReached {
        double time;
        int level;
    };
    struct Purchase {
        double time;
        std::string key;
        int value;
    };
    struct Sample {
        double time;
        int money;
        int level;
    };

    double GameSeconds() const;
    int HospitalLevel() const;
    void AttachHospital(Hospital& hospital);
    void ReadPurchases();
    // The layout's districts: their names, and their purchase keys with the values they hold now.
    void AddDistricts(const CityAssets& assets);
    Sample TakeSample() const;

    Kiln::Engine* _engine;
    std::uint64_t _seed;
    std::vector<std::string> _purchaseKeys; // the upgrade keys, then the districts'
    std::vector<std::string> _districts; // in the layout's order; none until the game scene is up
    std::vector<int> _purchaseValues; // as last read, beside _purchaseKeys
    const Invariants* _invariants = nullptr;
    std::chrono::steady_clock::time_point _wallStart;
    double _startTime = 0.0;

    const CityAssets* _assets = nullptr;
    Hospital* _hospital = nullptr;
    Kiln::HandlerId _onAdded, _onSubtracted, _onReceive, _onLevelUp;

    std::int64_t _frames = 0;
    std::int64_t _earned = 0;
    std::int64_t _spent = 0;
    std::int64_t _delivered = 0;
    int _spendingFrames = 0; // frames left in which to look for what money was spent on
    double _spendTime = 0.0; // when it was paid: the purchase's time
    double _nextSample = 0.0;
    std::vector<LevelReached> _levels;
    std::vector<Purchase> _purchases;
    std::vector<Sample> _series;
};

} // namespace Orv::Wardhopper::App
