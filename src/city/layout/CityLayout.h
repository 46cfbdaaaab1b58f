#pragma once
// CityLayout: the game scene's layout as plain data, read from assets/city.json by
// LoadCityLayout (city/layout/CityLayoutLoader.h), which validates all of it before anything is built.
//
// Units: metres and degrees. World space is left-handed, x right (east), y up, z forward (north);
// a positive turn about y takes +z toward +x. Points that stand on the ground are written [x, z]
// in the file and held here with y = 0; points and boxes that have a height are written
// [x, y, z]. Colours are [r, g, b] or [r, g, b, a], each 0..1.
#include "math/Math.h"
#include "patients/PatientTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Wardhopper {

// The most a layout may hold. Sixteen copies of the shipped city side by side fit (464 buildings,
// 304 trees, 96 roads, 112 districts: tools/tile-city.py lays them out to measure how the game
// grows with the city); what is built from it (an object per window, dash and hedge piece, the
// autopilot's map of the ground) stays small enough to build in moments. The loader refuses more, naming the entry and the limit.
struct LayoutLimits {
    static constexpr float Size = 500.0f; // metres: each side of the ground, and any size along x or z
    static constexpr float Height
        = 100.0f; // metres: any size along y, and how far a point lies above or below the ground
    // Entries in one list.
    static constexpr std::size_t Buildings = 512;
    static constexpr std::size_t Trees = 512;
    static constexpr std::size_t Roads = 128;
    static constexpr std::size_t Districts = 128;
    // In each district.
    static constexpr std::size_t SpawnPoints = 32;
    static constexpr std::size_t Hedges = 16;
    static constexpr std::size_t Blockers = 16;
};

// An axis-aligned box: a trigger volume, or an area on the ground.
struct LayoutBox {
    Kiln::Vector3 center { 0.0f }; // metres
    Kiln::Vector3 size { 1.0f }; // full edge lengths, each > 0
};

// The ground plane, centred on the origin. Invisible walls stand just outside its edges.
struct LayoutGround {
    Kiln::Vector2 size { 60.0f, 60.0f }; // x and z extents, each > 0
};

// A road strip lying on the ground (drawn only: the ground carries walkers and the car).
struct LayoutRoad {
    Kiln::Vector3 center { 0.0f }; // on the ground, y = 0
    Kiln::Vector2 size { 6.0f, 10.0f }; // x and z extents, each > 0
};

// A solid block standing on the ground.
struct LayoutBuilding {
    std::string name; // the scene object's name; "Building N" (N from 1) when the file gives none
    Kiln::Vector3 center { 0.0f }; // centre of the footprint, on the ground (y = 0)
    Kiln::Vector3 size { 4.0f, 3.0f, 4.0f }; // width, height, depth, each > 0
    float turn = 0.0f; // degrees about y; optional
    Kiln::Color color { 0.85f, 0.85f, 0.82f, 1.0f }; // optional
};

struct LayoutHospital {
    Kiln::Vector3 center { 0.0f }; // centre of the footprint, on the ground (y = 0)
    Kiln::Vector3 size { 9.0f, 5.0f, 7.0f }; // each > 0
    float turn = 0.0f; // degrees about y; optional
    // World positions: where arriving patients walk to (the door), and the waypoint they pass on
    // their way there from the ambulance.
    Kiln::Vector3 receivingPoint { 0.0f };
    Kiln::Vector3 patientPathPoint { 0.0f };
};

struct LayoutAmbulance {
    Kiln::Vector3 position { 0.0f }; // start, on the ground (y = 0)
    float turn = 0.0f; // start heading, degrees about y; optional
    // Relative to the ambulance (its local space, +z is its front): the trigger box by the back
    // door where the paramedic hands patients over, and where the paramedic gets out.
    LayoutBox receiveZone;
    Kiln::Vector3 exitPoint { 0.0f };
    // Name of the district the ambulance asks to refill after a hospital transfer; always one
    // of `CityLayout::districts` (the loader checks it).
    std::string district;
    // Index of that district in `CityLayout::districts`, resolved by the loader.
    std::int32_t districtIndex = 0;
};

struct LayoutParamedic {
    Kiln::Vector3 position { 0.0f }; // start, on the ground (y = 0)
    float turn = 0.0f; // start heading, degrees about y; optional
};

// What closes a district until it is bought. The hedges stand across its way in, each with a
// trigger volume around it that brings up the purchase button; the blockers are solid boxes that
// keep carriers out until then. Bought districts are stored under "<name>_PurchaseKey".
struct LayoutPurchase {
    std::int32_t price = 0; // money, >= 0
    std::vector<LayoutBox> hedges; // the hedge rows as drawn; at least one
    std::vector<LayoutBox> blockers; // solid while locked; at least one
    // World point the price button's anchor line starts from; the first hedge's centre when the
    // file gives none. The button stands 85 % of the way from here to the carrier, so a pivot
    // about eight metres inside the district and a few metres up puts it over the hedge in front
    // of the carrier; a pivot at the hedge puts it on the carrier.
    Kiln::Vector3 buttonPivot { 0.0f };
};

// An area beside a road that puts out patients of one kind. Carriers come in across `entrance`,
// are let spawn a little further in by `spawnVolume`, and take the lying patients back by
// crossing `exit` on the way out.
struct LayoutDistrict {
    std::string name; // unique among the districts, not empty
    PatientTypes kind = PatientTypes::CommonPatient; // "CommonPatient", "RarePatient", "EpicPatient"
    std::int32_t spawnAmount = 1; // patients per spawn, 1 .. spawnPoints.size()
    std::vector<Kiln::Vector3> spawnPoints; // on the ground (y = 0), at least one
    LayoutBox entrance;
    LayoutBox spawnVolume;
    LayoutBox exit;
    // Locked until bought ("purchase" in the file); open from the start when false.
    bool locked = false;
    LayoutPurchase purchase;
};

// A place the first-run tutorial flies the camera to, to show what lies at `lookAt`. The camera
// keeps the walking view's direction in flight (it is only moved), so by default it stands where
// the walking camera would if the paramedic stood at `lookAt`; `position` places it elsewhere.
struct LayoutTutorialView {
    Kiln::Vector3 lookAt { 0.0f }; // world position shown
    bool hasPosition = false;
    Kiln::Vector3 position { 0.0f }; // world position of the camera, when hasPosition
};

// The first-run tutorial: where it lays the first patient and the three sights it shows. The
// whole "tutorial" object is optional in the file; each entry left out is made from the rest of
// the layout (see CityLayoutLoader.h).
struct LayoutTutorial {
    Kiln::Vector3 patient { 0.0f }; // on the ground (y = 0), clear of buildings
    LayoutTutorialView firstPatientView; // shows the first patient
    LayoutTutorialView ambulanceView; // shows the ambulance at its start
    LayoutTutorialView hospitalView; // shows the hospital
};

// Values the game leaves to scene data. Every field is optional in the file (inside the optional
// "tuning" object); the default below is used when it is absent. Each must be finite and > 0.
struct CityTuning {
    float paramedicSpeed = 5.0f; // m/s, walking speed before upgrades
    std::int32_t paramedicCapacity = 3; // patients the paramedic carries before upgrades
    float pickUpWait = 1.0f; // seconds the paramedic waits by a patient to pick it up
    std::int32_t ambulanceCapacity = 6; // patients the ambulance holds before upgrades
    float carMaxSpeed = 12.0f; // m/s before upgrades
    float carAcceleration = 8.0f; // m/s² before upgrades
    float carDeceleration = 12.0f; // m/s², when slowing or coasting
    float carTurningRate = 4.0f; // per second: the share of the turn toward the heading taken each second
    float joystickRadius = 100.0f; // canvas units: how far the knob follows the finger
    // Money for one delivered patient of each kind, before the hospital's multipliers
    // ("patientValues": { "CommonPatient": 10, ... }).
    std::int32_t commonPatientValue = 10;
    std::int32_t rarePatientValue = 25;
    std::int32_t epicPatientValue = 60;
    // The upgrades: every characteristic goes from level 0 up to upgradeMaxLevel (>= 1), and the
    // next level costs upgradeBasePrice + level x upgradePriceStep (each >= 0).
    std::int32_t upgradeMaxLevel = 4;
    std::int32_t upgradeBasePrice = 10;
    std::int32_t upgradePriceStep = 20;
    // The hospital: level n needs hospitalPatientsPerLevel x n patients to pass (so 10, 20, 30 ...),
    // up to hospitalMaxLevel; each patient pays its value x the level. Each >= 1.
    std::int32_t hospitalPatientsPerLevel = 10;
    std::int32_t hospitalMaxLevel = 5;

    std::int32_t PatientValue(PatientTypes kind) const;
};

// The whole layout. Roads, buildings and trees may be empty; there is at least one district.
struct CityLayout {
    std::string file; // the file it was read from (the name given, when parsed from text)
    LayoutGround ground;
    std::vector<LayoutRoad> roads;
    std::vector<LayoutBuilding> buildings;
    std::vector<Kiln::Vector3> trees; // trunk positions on the ground (y = 0)
    LayoutHospital hospital;
    LayoutAmbulance ambulance;
    LayoutParamedic paramedic;
    std::vector<LayoutDistrict> districts;
    // The district that puts out its patients when the level starts on a run after the tutorial,
    // so there is something to pick up before any carrier has passed an entrance (on the first
    // run the tutorial lays its own patient instead); optional (index -1: none).
    std::string startDistrict;
    std::int32_t startDistrictIndex = -1;
    LayoutTutorial tutorial;
    // The trigger volume where the upgrade panel opens, standing on the ground by a road;
    // optional ("upgradeZone"): a city without one sells no upgrades.
    bool hasUpgradeZone = false;
    LayoutBox upgradeZone;
    CityTuning tuning;

    // The district the ambulance refills.
    const LayoutDistrict& AmbulanceDistrict() const { return districts.at(ambulance.districtIndex); }
};

} // namespace Orv::Wardhopper
