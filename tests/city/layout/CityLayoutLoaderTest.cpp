// The city layout loader: every kind of broken layout names the file, the entry and what is
// wrong; unknown keys only warn; the shipped assets/city.json loads clean and its districts can
// be reached on foot and by car.
#include "city/layout/CityLayoutLoader.h"
#include "city/models/PurchasableDistrictBuilder.h"

#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using Json = nlohmann::json;

// A small layout that loads clean; each broken case changes one thing in it.
const char* const SmallLayout = R"({
  "ground": { "size": [40, 40] },
  "roads": [ { "center": [0, 0], "size": [6, 40] } ],
  "buildings": [
    { "name": "Block", "center": [10, 0], "size": [4, 3, 6], "color": [0.5, 0.5, 0.5] },
    { "center": [-10, 8], "size": [4, 3, 4], "turn": 30 }
  ],
  "trees": [ [4, -8] ],
  "hospital": { "center": [0, 16], "size": [8, 5, 6], "receivingPoint": [0, 0, 12.8], "patientPathPoint": [1, 0, 11] },
  "ambulance": {
    "position": [1.5, -10], "turn": 0,
    "receiveZone": { "center": [0, 1, -3], "size": [2.4, 2, 1.6] },
    "exitPoint": [-2, 0, 0.5],
    "district": "B"
  },
  "paramedic": { "position": [-1.5, -12] },
  "upgradeZone": { "center": [-2, 1, 4], "size": [3, 2, 3] },
  "districts": [
    {
      "name": "A", "kind": "CommonPatient", "spawnAmount": 2, "spawnPoints": [[10, -10], [14, -12]],
      "entrance": { "center": [5, 1, -10], "size": [1.5, 2, 6] },
      "spawnVolume": { "center": [7, 1, -10], "size": [1.5, 2, 6] },
      "exit": { "center": [3.8, 1, -10], "size": [0.8, 2, 6] },
      "purchase": {
        "price": 40,
        "hedges": [ { "center": [4, 0.6, -10], "size": [0.9, 1.2, 6] } ],
        "blockers": [ { "center": [4, 1.25, -10], "size": [1, 2.5, 6.5] } ]
      }
    },
    {
      "name": "B", "kind": "EpicPatient", "spawnAmount": 1, "spawnPoints": [[-12, -4]],
      "entrance": { "center": [-5, 1, -4], "size": [1.5, 2, 6] },
      "spawnVolume": { "center": [-7, 1, -4], "size": [1.5, 2, 6] },
      "exit": { "center": [-3.8, 1, -4], "size": [0.8, 2, 6] }
    }
  ]
})";

// Parses the text under the name test.json and gives back the message of the CityLayoutError it
// throws, so a test can compare the whole message, path and wording included. Only that type is
// caught: another exception passes through and fails the calling test.
std::string ErrorOf(const std::string& text)
{
    try {
        ParseCityLayout(text, "test.json");
    } catch (const CityLayoutError& e) {
        return e.what();
    }
    // Reached when the text loads after all. No expected message reads like this, so a broken
    // layout that slips through shows up as a plain mismatch in the comparing test.
    return "(loaded without an error)";
}

// Adds nothing to the engine fixture; it gives these tests a common name and a base for the
// shipped-city tests below. The fixture's recording log is what lets them check warnings that went
// to the log as well as to the caller's list.
class CityLayoutLoaderTest : public Kiln::Testing::EngineFixture { };

// Parses the small layout once and reads values back from it, then parses changed copies for the
// optional parts. The first result stays const and untouched, so the later checks on defaults
// still speak of the unchanged text.
TEST_F(CityLayoutLoaderTest, SmallLayoutLoadsWithItsValuesAndDefaults)
{
    std::vector<std::string> warnings;
    const CityLayout layout = ParseCityLayout(SmallLayout, "test.json", &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(layout.file, "test.json");
    EXPECT_EQ(layout.ground.size, Kiln::Vector2(40.0f, 40.0f));
    ASSERT_EQ(layout.buildings.size(), 2u);
    EXPECT_EQ(layout.buildings[0].name, "Block");
    EXPECT_EQ(layout.buildings[0].center, Kiln::Vector3(10.0f, 0.0f, 0.0f));
    // The file gives three colour channels; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(layout.buildings[0].color, (Kiln::Color { 0.5f, 0.5f, 0.5f, 1.0f }));
    // The second building has no name in the file, so it gets one from its place in the list,
    // counted from 1: index 1 becomes "Building 2". Error messages count from 0 instead, as in
    // buildings[1].
    EXPECT_EQ(layout.buildings[1].name, "Building 2");
    EXPECT_FLOAT_EQ(layout.buildings[1].turn, 30.0f);
    // A point written as two numbers is [x, z] and lands on the ground: [4, -8] becomes (4, 0,
    // -8). The hospital's receiving point below is written with three numbers and keeps its own
    // height.
    EXPECT_EQ(layout.trees.at(0), Kiln::Vector3(4.0f, 0.0f, -8.0f));
    EXPECT_EQ(layout.hospital.receivingPoint, Kiln::Vector3(0.0f, 0.0f, 12.8f));
    EXPECT_FLOAT_EQ(layout.paramedic.turn, 0.0f);
    EXPECT_EQ(layout.ambulance.receiveZone.size, Kiln::Vector3(2.4f, 2.0f, 1.6f));
    // The ambulance names its district "B", and the loader turns that into an index into the
    // district list, here 1. The next line compares addresses, not values: AmbulanceDistrict must
    // hand out the list's own entry and not a copy.
    EXPECT_EQ(layout.ambulance.districtIndex, 1);
    EXPECT_EQ(&layout.AmbulanceDistrict(), &layout.districts[1]);
    ASSERT_EQ(layout.districts.size(), 2u);
    EXPECT_EQ(layout.districts[1].kind, PatientTypes::EpicPatient);
    EXPECT_EQ(layout.districts[0].spawnAmount, 2);
    EXPECT_EQ(layout.districts[0].spawnPoints.at(1), Kiln::Vector3(14.0f, 0.0f, -12.0f));
    EXPECT_EQ(layout.districts[0].spawnVolume.center, Kiln::Vector3(7.0f, 1.0f, -10.0f));
    EXPECT_TRUE(layout.hasUpgradeZone);
    EXPECT_EQ(layout.upgradeZone.center, Kiln::Vector3(-2.0f, 1.0f, 4.0f));
    EXPECT_EQ(layout.upgradeZone.size, Kiln::Vector3(3.0f, 2.0f, 3.0f));
    // A locked district: its price, hedges and blockers; the button's pivot defaults to the first
    // hedge's centre.
    const LayoutDistrict& locked = layout.districts[0];
    EXPECT_TRUE(locked.locked);
    EXPECT_EQ(locked.purchase.price, 40);
    ASSERT_EQ(locked.purchase.hedges.size(), 1u);
    EXPECT_EQ(locked.purchase.hedges[0].size, Kiln::Vector3(0.9f, 1.2f, 6.0f));
    ASSERT_EQ(locked.purchase.blockers.size(), 1u);
    EXPECT_EQ(locked.purchase.blockers[0].center, Kiln::Vector3(4.0f, 1.25f, -10.0f));
    EXPECT_EQ(locked.purchase.buttonPivot, locked.purchase.hedges[0].center);
    EXPECT_FALSE(layout.districts[1].locked);
    Json pivoted = Json::parse(SmallLayout);
    // A braced list of plain numbers becomes a JSON array. With a pivot in the file, the first
    // hedge's centre (4, 0.6, -10) is no longer used and the given point wins.
    pivoted["districts"][0]["purchase"]["buttonPivot"] = { 3, 1.5, -10 };
    EXPECT_EQ(ParseCityLayout(pivoted.dump(), "test.json").districts[0].purchase.buttonPivot,
        Kiln::Vector3(3.0f, 1.5f, -10.0f));
    Json open = Json::parse(SmallLayout);
    // The upgrade zone may be left out. The layout then still loads, and hasUpgradeZone is what
    // tells a caller that the box holds nothing from the file.
    open.erase("upgradeZone");
    EXPECT_FALSE(ParseCityLayout(open.dump(), "test.json").hasUpgradeZone);

    // No "tuning" object: every value is its documented default.
    const CityTuning defaults;
    // Compared with a default-made CityTuning rather than with literal numbers, so changing a
    // default in the game does not break this test; only a loader that fails to keep the default
    // does.
    EXPECT_EQ(layout.tuning.paramedicSpeed, defaults.paramedicSpeed);
    EXPECT_EQ(layout.tuning.ambulanceCapacity, defaults.ambulanceCapacity);
    EXPECT_EQ(layout.tuning.PatientValue(PatientTypes::RarePatient), defaults.rarePatientValue);

    // A partial one replaces only what it names.
    Json document = Json::parse(SmallLayout);
    // In nlohmann::json a braced list whose elements are all pairs starting with a string becomes
    // an object, so this writes { "carMaxSpeed": 20.5, "patientValues": { "EpicPatient": 99 } }.
    // The inner object is partial too: the common patient's value must stay at its default.
    document["tuning"] = { { "carMaxSpeed", 20.5 }, { "patientValues", { { "EpicPatient", 99 } } } };
    const CityLayout tuned = ParseCityLayout(document.dump(), "test.json");
    EXPECT_FLOAT_EQ(tuned.tuning.carMaxSpeed, 20.5f);
    EXPECT_EQ(tuned.tuning.PatientValue(PatientTypes::EpicPatient), 99);
    EXPECT_EQ(tuned.tuning.PatientValue(PatientTypes::CommonPatient), defaults.commonPatientValue);
    EXPECT_EQ(tuned.tuning.carAcceleration, defaults.carAcceleration);

    // The economy's numbers: the upgrades' top level and prices, the hospital's levels.
    document["tuning"] = { { "upgradeMaxLevel", 7 }, { "upgradeBasePrice", 0 }, { "upgradePriceStep", 35 },
        { "hospitalPatientsPerLevel", 4 }, { "hospitalMaxLevel", 12 } };
    // The tuning object was replaced whole just above, so the car speed and patient value from the
    // previous parse are gone. The numbers stay far below the loader's 32-bit limits: 7 levels at
    // a step of 35 come to 245, and 12 hospital levels of 4 patients to 48.
    const CityTuning economy = ParseCityLayout(document.dump(), "test.json").tuning;
    EXPECT_EQ(economy.upgradeMaxLevel, 7);
    // Zero is accepted as a base price, whereas a capacity or a patient value must be at least 1.
    EXPECT_EQ(economy.upgradeBasePrice, 0);
    EXPECT_EQ(economy.upgradePriceStep, 35);
    EXPECT_EQ(economy.hospitalPatientsPerLevel, 4);
    EXPECT_EQ(economy.hospitalMaxLevel, 12);
    // The first layout was parsed before any tuning was written, so it must still show the
    // defaults; a loader that kept values between calls would fail here.
    EXPECT_EQ(layout.tuning.upgradeMaxLevel, defaults.upgradeMaxLevel);
    EXPECT_EQ(layout.tuning.hospitalMaxLevel, defaults.hospitalMaxLevel);
}

// Runs a table of single faults: each entry changes a fresh copy of the small layout and gives the
// exact message expected. The comparison is on the full text, so rewording a message in the loader
// means changing it here too.
TEST_F(CityLayoutLoaderTest, EachBrokenLayoutNamesTheFileTheEntryAndWhatIsWrong)
{
    // One broken layout: a label printed when the check fails, the edit that breaks the JSON, and
    // the full message the loader must throw. The edit works on the document in place and may even
    // replace it whole.
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    // One message comes out per layout, so the loader's order of checks matters where an edit
    // breaks two things. Renaming district B to "A" also leaves the ambulance's "B" without a
    // match, yet the duplicate name must be the one reported; an empty district list does the
    // same. The turn of 1e39 fits a double but not a float, whose largest value is about 3.4e38,
    // so it is refused as not finite.
    const Case cases[] = {
        { "missing key", [](Json& j) { j["districts"][0].erase("spawnPoints"); },
            "test.json: districts[0]: missing key 'spawnPoints'" },
        { "missing top-level key", [](Json& j) { j.erase("hospital"); },
            "test.json: top level: missing key 'hospital'" },
        { "wrong type", [](Json& j) { j["ground"]["size"] = "big"; },
            "test.json: ground.size: needs [x, z], not a string" },
        { "wrong type inside a list",
            [](Json& j) {
                // Three numbers where a ground point takes two. The hospital's receiving point
                // takes three, so the loader must know for each key which form it wants.
                j["districts"][0]["spawnPoints"][1] = { 1, 2, 3 };
            },
            "test.json: districts[0].spawnPoints[1]: needs [x, z], not a list of 3" },
        { "a string for a number", [](Json& j) { j["districts"][1]["entrance"]["center"][2] = "-4"; },
            "test.json: districts[1].entrance.center[2]: needs a number, not a string" },
        { "negative size", [](Json& j) { j["buildings"][0]["size"][1] = -3; },
            "test.json: buildings[0].size[1]: needs a size above 0, not -3" },
        { "zero size", [](Json& j) { j["districts"][1]["spawnVolume"]["size"][0] = 0; },
            "test.json: districts[1].spawnVolume.size[0]: needs a size above 0, not 0" },
        { "district that does not exist", [](Json& j) { j["ambulance"]["district"] = "Nowhere"; },
            "test.json: ambulance.district: no district is named 'Nowhere'" },
        { "start district that does not exist", [](Json& j) { j["startDistrict"] = "Eastend"; },
            "test.json: startDistrict: no district is named 'Eastend'" },
        { "start district not a name", [](Json& j) { j["startDistrict"] = 3; },
            "test.json: startDistrict: needs a string, not a whole number" },
        { "spawn amount above the points", [](Json& j) { j["districts"][0]["spawnAmount"] = 3; },
            "test.json: districts[0].spawnAmount: 3 patients per spawn, but the district has only 2 spawn points" },
        { "spawn amount zero", [](Json& j) { j["districts"][1]["spawnAmount"] = 0; },
            "test.json: districts[1].spawnAmount: needs a whole number of at least 1, not 0" },
        { "spawn amount with a fraction", [](Json& j) { j["districts"][0]["spawnAmount"] = 1.5; },
            "test.json: districts[0].spawnAmount: needs a whole number, not a number with a fraction" },
        { "unknown kind", [](Json& j) { j["districts"][1]["kind"] = "LegendaryPatient"; },
            "test.json: districts[1].kind: unknown patient kind 'LegendaryPatient' (the kinds are 'CommonPatient', "
            "'RarePatient', 'EpicPatient')" },
        { "duplicate district name", [](Json& j) { j["districts"][1]["name"] = "A"; },
            "test.json: districts[1].name: district name 'A' is already used by districts[0]" },
        { "empty district name", [](Json& j) { j["districts"][0]["name"] = ""; },
            "test.json: districts[0].name: needs a name, not an empty string" },
        { "no districts", [](Json& j) { j["districts"] = Json::array(); },
            "test.json: districts: needs at least one entry" },
        { "no spawn points", [](Json& j) { j["districts"][1]["spawnPoints"] = Json::array(); },
            "test.json: districts[1].spawnPoints: needs at least one entry" },
        { "number too large for the game", [](Json& j) { j["hospital"]["turn"] = 1e39; },
            "test.json: hospital.turn: needs a finite number" },
        { "colour out of range", [](Json& j) { j["buildings"][0]["color"][2] = 1.5; },
            "test.json: buildings[0].color[2]: needs a colour channel from 0 to 1, not 1.5" },
        { "box of the wrong type",
            [](Json& j) {
                j["ambulance"]["receiveZone"] = Json::array({ 1, 2 });
            },
            "test.json: ambulance.receiveZone: needs an object, not a list" },
        { "spawn point inside a building",
            [](Json& j) {
                // The first building is centred on (10, 0) and is 4 by 6 m, so it covers x 8 to 12
                // and z -3 to 3. The point (9, 1) is well inside, even without the 0.5 m margin.
                j["districts"][0]["spawnPoints"][0] = { 9, 1 };
            },
            "test.json: districts[0].spawnPoints[0]: lies inside buildings[0] (or within 0.5 m of it)" },
        // Inside only as turned: the same point is clear of the building unturned or turned the other way.
        { "spawn point inside a turned building",
            [](Json& j) {
                // The building stands at (-10, 8), 4 by 4 m, turned 30 degrees, so the point is 3
                // m and 0.8 m off its centre. Turned into the building's own axes that is about
                // 2.20 and 2.19, both under the half size plus margin of 2.5. Unturned, the 3 m is
                // already outside; turned the other way the first offset grows to about 3.0.
                j["districts"][1]["spawnPoints"][0] = { -7.0, 8.8 };
            },
            "test.json: districts[1].spawnPoints[0]: lies inside buildings[1] (or within 0.5 m of it)" },
        { "paramedic inside the hospital",
            [](Json& j) {
                j["paramedic"]["position"] = { 2, 15 };
            },
            "test.json: paramedic.position: lies inside the hospital (or within 0.5 m of it)" },
        { "spawn point off the ground",
            [](Json& j) {
                // The ground is 40 by 40 m round the origin, so x and z run from -20 to 20; z =
                // -25 is off it. The upper case of x = 25 is tried with the upgrade zone further
                // down.
                j["districts"][0]["spawnPoints"][1] = { 14, -25 };
            },
            "test.json: districts[0].spawnPoints[1]: lies outside the ground (x and z within +-20 and +-20)" },
        { "negative tuning value",
            [](Json& j) {
                j["tuning"] = { { "carMaxSpeed", -1 } };
            },
            "test.json: tuning.carMaxSpeed: needs a number above 0, not -1" },
        { "zero capacity",
            [](Json& j) {
                j["tuning"] = { { "ambulanceCapacity", 0 } };
            },
            "test.json: tuning.ambulanceCapacity: needs a whole number of at least 1, not 0" },
        { "negative patient value",
            [](Json& j) {
                j["tuning"] = { { "patientValues", { { "RarePatient", -5 } } } };
            },
            "test.json: tuning.patientValues.RarePatient: needs a whole number of at least 1, not -5" },
        { "huge capacity",
            [](Json& j) {
                // The value needs more than 32 bits, and the JSON keeps it whole as a 64-bit
                // integer. The loader must compare it with 2147483647 before narrowing, or it
                // would wrap to some other count.
                j["tuning"] = { { "paramedicCapacity", 5'000'000'000 } };
            },
            "test.json: tuning.paramedicCapacity: is too large (at most 2147483647)" },
        { "upgrade prices past a 32-bit integer",
            [](Json& j) {
                // Each value is allowed alone; it is the product that is too big. 1000 levels at a
                // step of 3,000,000 make 3,000,000,000, and the expected total of 3000000010 shows
                // the base price of 10 added on top. The sum has to be done in more than 32 bits
                // to be reported correctly.
                j["tuning"] = { { "upgradeMaxLevel", 1000 }, { "upgradePriceStep", 3'000'000 } };
            },
            "test.json: tuning.upgradePriceStep: the price shown at upgrade level 1000 would be 3000000010, more "
            "than 2147483647" },
        { "hospital level asking for more patients than a 32-bit integer holds",
            [](Json& j) {
                // The same kind of check for the hospital: 30 levels of 100,000,000 patients make
                // 3,000,000,000, past the 32-bit limit, although both numbers fit by themselves.
                j["tuning"] = { { "hospitalPatientsPerLevel", 100'000'000 }, { "hospitalMaxLevel", 30 } };
            },
            "test.json: tuning.hospitalMaxLevel: the patients asked for at hospital level 30 would be 3000000000, "
            "more than 2147483647" },
        { "negative upgrade price step",
            [](Json& j) {
                j["tuning"] = { { "upgradePriceStep", -1 } };
            },
            "test.json: tuning.upgradePriceStep: needs a whole number of at least 0, not -1" },
        { "tutorial not an object", [](Json& j) { j["tutorial"] = 3; },
            "test.json: tutorial: needs an object, not a whole number" },
        { "tutorial patient inside a building",
            [](Json& j) {
                j["tutorial"] = { { "patient", { 10, 0 } } };
            },
            "test.json: tutorial.patient: lies inside buildings[0] (or within 0.5 m of it)" },
        { "tutorial patient off the ground",
            [](Json& j) {
                j["tutorial"] = { { "patient", { 30, 0 } } };
            },
            "test.json: tutorial.patient: lies outside the ground (x and z within +-20 and +-20)" },
        { "tutorial patient with a height",
            [](Json& j) {
                j["tutorial"] = { { "patient", { 1, 0, 3 } } };
            },
            "test.json: tutorial.patient: needs [x, z], not a list of 3" },
        // The patient made from the paramedic's start is checked as well, and says where it came from.
        { "made tutorial patient inside a building",
            [](Json& j) {
                // The paramedic's own start at (10, -6) is clear, since the building's margin ends
                // at z = -3.5. Unturned, the start faces along +z, so the patient made 3 m ahead
                // lands at (10, -3), inside it. This is why the message has to explain a point the
                // file never mentions.
                j["paramedic"]["position"] = { 10, -6 };
            },
            "test.json: tutorial.patient (3 m ahead of paramedic.position, as the file gives none): lies inside "
            "buildings[0] (or within 0.5 m of it)" },
        { "tutorial sight without its point",
            [](Json& j) {
                // A sight needs the point it looks at; the camera position is the optional half.
                // Giving only the position is therefore an error and not a partial override.
                j["tutorial"] = { { "hospitalView", { { "position", { 0, 10, 0 } } } } };
            },
            "test.json: tutorial.hospitalView: missing key 'lookAt'" },
        { "tutorial sight off the ground",
            [](Json& j) {
                j["tutorial"] = { { "ambulanceView", { { "lookAt", { 50, 0, 0 } } } } };
            },
            "test.json: tutorial.ambulanceView.lookAt: lies outside the ground (x and z within +-20 and +-20)" },
        { "tutorial camera under the ground",
            [](Json& j) {
                // The sight's own point is the hospital's centre, which is allowed: a camera may
                // look at a building. Only the height of -1 is at fault, so that is what must be
                // named.
                j["tutorial"] = { { "hospitalView", { { "lookAt", { 0, 0, 16 } }, { "position", { 0, -1, 0 } } } } };
            },
            "test.json: tutorial.hospitalView.position: needs a camera above the ground (y above 0), not y = -1" },
        { "negative price", [](Json& j) { j["districts"][0]["purchase"]["price"] = -1; },
            "test.json: districts[0].purchase.price: needs a whole number of at least 0, not -1" },
        { "price with a fraction", [](Json& j) { j["districts"][0]["purchase"]["price"] = 9.5; },
            "test.json: districts[0].purchase.price: needs a whole number, not a number with a fraction" },
        { "no hedges", [](Json& j) { j["districts"][0]["purchase"]["hedges"] = Json::array(); },
            "test.json: districts[0].purchase.hedges: needs at least one entry" },
        { "no blockers", [](Json& j) { j["districts"][0]["purchase"].erase("blockers"); },
            "test.json: districts[0].purchase: missing key 'blockers'" },
        { "hedge not a box", [](Json& j) { j["districts"][0]["purchase"]["hedges"][0]["size"][2] = 0; },
            "test.json: districts[0].purchase.hedges[0].size[2]: needs a size above 0, not 0" },
        { "blocker off the ground",
            [](Json& j) {
                j["districts"][0]["purchase"]["blockers"][0]["center"] = { 4, 1, -30 };
            },
            "test.json: districts[0].purchase.blockers[0].center: lies outside the ground (x and z within +-20 and "
            "+-20)" },
        { "purchase not an object", [](Json& j) { j["districts"][1]["purchase"] = 50; },
            "test.json: districts[1].purchase: needs an object, not a whole number" },
        { "ambulance district locked", [](Json& j) { j["ambulance"]["district"] = "A"; },
            "test.json: ambulance.district: district 'A' is locked (it has a 'purchase'), but the ambulance's "
            "district must be open from the start" },
        { "start district locked", [](Json& j) { j["startDistrict"] = "A"; },
            "test.json: startDistrict: district 'A' is locked (it has a 'purchase'), but the start district must "
            "be open from the start" },
        { "upgrade zone not a box",
            [](Json& j) {
                j["upgradeZone"] = Json::array({ 1, 2 });
            },
            "test.json: upgradeZone: needs an object, not a list" },
        { "upgrade zone off the ground",
            [](Json& j) {
                j["upgradeZone"]["center"] = { 25, 1, 0 };
            },
            "test.json: upgradeZone.center: lies outside the ground (x and z within +-20 and +-20)" },
        { "top level not an object",
            [](Json& j) {
                // Assigns through the reference, so the whole document becomes the list [1, 2] and
                // the loader has no key to look for.
                j = Json::array({ 1, 2 });
            },
            "test.json: top level: needs an object, not a list" },
        // Sizes, positions and counts a layout may hold, so that what the game and the autopilot
        // build from it stays small.
        { "ground too large", [](Json& j) { j["ground"]["size"][0] = 20000; },
            "test.json: ground.size[0]: needs a size of at most 500 m (the largest a layout may hold), not 20000" },
        { "building too tall", [](Json& j) { j["buildings"][0]["size"][1] = 2147483648.0; },
            "test.json: buildings[0].size[1]: needs a height of at most 100 m (the tallest a layout may hold), not "
            "2.14748e+09" },
        { "road too long", [](Json& j) { j["roads"][0]["size"][1] = 4294967296.0; },
            "test.json: roads[0].size[1]: needs a size of at most 500 m (the largest a layout may hold), not "
            "4.29497e+09" },
        { "hedge too wide", [](Json& j) { j["districts"][0]["purchase"]["hedges"][0]["size"][0] = 2147483648.0; },
            "test.json: districts[0].purchase.hedges[0].size[0]: needs a size of at most 500 m (the largest a layout "
            "may hold), not 2.14748e+09" },
        { "point far above the ground",
            [](Json& j) {
                // The x and z are the original ones, so only the height is out of its range of
                // -100 to 100 m. A height is checked apart from the ground limits, which speak of
                // x and z alone.
                j["hospital"]["receivingPoint"] = { 0, 1e9, 12.8 };
            },
            "test.json: hospital.receivingPoint[1]: needs a height from -100 to 100 m (the most a layout may hold), "
            "not 1e+09" },
        { "receive zone far from the ambulance",
            [](Json& j) {
                // This point is given relative to the ambulance, so the limit applies to where it
                // ends up with the ambulance at its start of (1.5, -10). The message says so,
                // because the number in the file is not a place on the ground by itself.
                j["ambulance"]["receiveZone"]["center"] = { 9.2e18, 1, -3 };
            },
            "test.json: ambulance.receiveZone.center: lies outside the ground where the ambulance starts (x and z "
            "within +-20 and +-20)" },
        { "exit point far from the ambulance",
            [](Json& j) {
                j["ambulance"]["exitPoint"] = { -2, 0, -1e20 };
            },
            "test.json: ambulance.exitPoint: lies outside the ground where the ambulance starts (x and z within +-20 "
            "and +-20)" },
        { "road off the ground",
            [](Json& j) {
                j["roads"][0]["center"] = { 1e6, 0 };
            },
            "test.json: roads[0].center: lies outside the ground (x and z within +-20 and +-20)" },
        { "button pivot off the ground",
            [](Json& j) {
                j["districts"][0]["purchase"]["buttonPivot"] = { 1e10, 1, -10 };
            },
            "test.json: districts[0].purchase.buttonPivot: lies outside the ground (x and z within +-20 and +-20)" },
        { "too many buildings",
            [](Json& j) {
                // Takes a copy before the next line empties the list; a reference into the list
                // would be left dangling there.
                const Json building = j["buildings"][0];
                j["buildings"] = Json::array();
                // One more than the 512 allowed. The copies all stand on the same spot, which is
                // fine here, as the count is what must be reported.
                for (int i = 0; i < 513; ++i)
                    j["buildings"].push_back(building);
            },
            "test.json: buildings: holds 513 entries; a layout may hold at most 512" },
        { "too many spawn points",
            [](Json& j) {
                // The district already has two spawn points, so 31 more make 33, one past the
                // limit of 32. The added point is one the layout already uses, so nothing else
                // about it can be refused.
                for (int i = 0; i < 31; ++i)
                    j["districts"][0]["spawnPoints"].push_back({ 14, -12 });
            },
            "test.json: districts[0].spawnPoints: holds 33 entries; a layout may hold at most 32" },
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, so no edit carries over into the next one. The changed
        // document goes back to text and through the real parser, and a failed comparison prints
        // the case's label and lets the remaining cases run.
        Json document = Json::parse(SmallLayout);
        c.change(document);
        EXPECT_EQ(ErrorOf(document.dump(2)), c.message) << c.what;
    }
}

// Parses the layout first without a tutorial and then with a partial one, to show which parts are
// made from the layout and that giving one part leaves the others as made.
TEST_F(CityLayoutLoaderTest, TutorialSightsLoadAndWhatIsLeftOutIsMadeFromTheLayout)
{
    // Nothing given: the patient 3 m ahead of the paramedic's start (turned with it), the sights
    // on the patient, the ambulance's start and the hospital.
    Json document = Json::parse(SmallLayout);
    // A turn of 90 degrees faces the paramedic along +x, so 3 m ahead of (-1.5, -12) is (1.5,
    // -12). An unturned start would give (-1.5, -9), so the test would notice a loader that
    // ignores the turn. The sine and cosine leave small rounding errors, hence the tolerance on x
    // and z.
    document["paramedic"]["turn"] = 90;
    const CityLayout made = ParseCityLayout(document.dump(), "test.json");
    EXPECT_NEAR(made.tutorial.patient.x, 1.5f, 1e-4f);
    EXPECT_NEAR(made.tutorial.patient.z, -12.0f, 1e-4f);
    EXPECT_EQ(made.tutorial.patient.y, 0.0f);
    EXPECT_EQ(made.tutorial.firstPatientView.lookAt, made.tutorial.patient);
    EXPECT_EQ(made.tutorial.ambulanceView.lookAt, made.ambulance.position);
    EXPECT_EQ(made.tutorial.hospitalView.lookAt, made.hospital.center);
    EXPECT_FALSE(made.tutorial.firstPatientView.hasPosition || made.tutorial.ambulanceView.hasPosition
        || made.tutorial.hospitalView.hasPosition);

    // Given: each entry replaces only itself; an unset first-patient sight follows the patient.
    document["tutorial"] = { { "patient", { -2, -6 } },
        { "hospitalView", { { "lookAt", { 0, 0, 12 } }, { "position", { 0, 15, -2 } } } } };
    std::vector<std::string> warnings;
    const CityLayout given = ParseCityLayout(document.dump(), "test.json", &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(given.tutorial.patient, Kiln::Vector3(-2.0f, 0.0f, -6.0f));
    EXPECT_EQ(given.tutorial.firstPatientView.lookAt, given.tutorial.patient);
    EXPECT_EQ(given.tutorial.ambulanceView.lookAt, given.ambulance.position);
    EXPECT_EQ(given.tutorial.hospitalView.lookAt, Kiln::Vector3(0.0f, 0.0f, 12.0f));
    EXPECT_TRUE(given.tutorial.hospitalView.hasPosition);
    EXPECT_EQ(given.tutorial.hospitalView.position, Kiln::Vector3(0.0f, 15.0f, -2.0f));

    // Adds a third entry to the tutorial already given. The warnings list was empty after the
    // previous parse, so the single warning found below can only come from this unknown key.
    document["tutorial"]["ambulanceView"] = { { "lookAt", { 1, 0, -10 } }, { "zoom", 2 } };
    ParseCityLayout(document.dump(), "test.json", &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "test.json: tutorial.ambulanceView: unknown key 'zoom' ignored");
}

// Covers text the JSON reader itself rejects, before the loader can name any entry. The message
// must carry the line and column instead. For 1e999 that is column 24, where the number begins on
// the second line.
TEST_F(CityLayoutLoaderTest, TextThatIsNotJsonSaysWhere)
{
    const std::string error = ErrorOf("{\n  \"ground\": { \"size\": [60, 60] },\n  \"roads\": [ }\n");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the text. The column and the reader's own wording after it are left
    // open.
    EXPECT_EQ(error.rfind("test.json: not valid JSON: parse error at line 3, column ", 0), 0u) << error;
    // The message must stay on one line, since the reader's text is passed on inside it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // A number too large even for a double stops the reader before any entry is known, so the
    // message says where it stands instead.
    EXPECT_EQ(ErrorOf("{\n  \"ground\": { \"size\": [1e999, 60] }\n}"),
        "test.json: not valid JSON: number overflow parsing '1e999' at line 2, column 24");
}

// Both failures happen before any JSON is read, so the message has just the path and the reason.
// The missing file's reason is the system's own error text.
TEST_F(CityLayoutLoaderTest, MissingOrUnreadableFileIsNamed)
{
    const std::string missing = "/nonexistent/folder/city.json";
    try {
        LoadCityLayout(missing);
        // FAIL records the failure and returns from the test, so it is not mistaken for the
        // exception being waited for; the folder check below then does not run.
        FAIL() << "a missing file loaded";
    } catch (const CityLayoutError& e) {
        EXPECT_EQ(std::string(e.what()), missing + ": cannot open the city layout (No such file or directory)");
    }
    try {
        // On POSIX systems a folder can be opened for reading and fails only at the read, so it
        // needs a check of its own to get a clear message.
        LoadCityLayout(WH_ASSET_DIR);
        FAIL() << "a folder loaded";
    } catch (const CityLayoutError& e) {
        EXPECT_EQ(std::string(e.what()), std::string(WH_ASSET_DIR) + ": is a folder, not a city layout file");
    }
}

TEST_F(CityLayoutLoaderTest, UnknownKeysWarnOncePerEntryAndDoNotFail)
{
    Json document = Json::parse(SmallLayout);
    // A misspelt key. The district's real spawnAmount of 1 must stay in force, which is checked
    // after the parse.
    document["districts"][1]["spwanAmount"] = 2;
    document["districts"][1]["colour"] = "red";
    document["buildings"][0]["height"] = 3;
    document["camera"] = Json::object();
    document["districts"][0]["purchase"]["cost"] = 5;
    std::vector<std::string> warnings;
    const CityLayout layout = ParseCityLayout(document.dump(), "test.json", &warnings);

    EXPECT_EQ(layout.districts[1].spawnAmount, 1);
    // The order is that of the loader's walk through the layout, not of the edits above. Within an
    // entry the unknown keys come sorted by name, as nlohmann::json keeps an object's keys in
    // order: 'colour' stands before 'spwanAmount' although it was added later.
    const std::vector<std::string> expected = {
        "test.json: top level: unknown key 'camera' ignored",
        "test.json: buildings[0]: unknown key 'height' ignored",
        "test.json: districts[0].purchase: unknown key 'cost' ignored",
        "test.json: districts[1]: unknown keys 'colour', 'spwanAmount' ignored",
    };
    EXPECT_EQ(warnings, expected);
    int logged = 0;
    // Each comparison adds 1 for a warning line and 0 for another. Four in all means that the log
    // gets the same warnings as the caller's list, with district B's two keys sharing one line.
    for (const Kiln::RecordingLogSink::Line& line : log.Lines())
        logged += line.level == Kiln::LogLevel::Warning;
    EXPECT_EQ(logged, 4);
    EXPECT_TRUE(log.Contains("districts[1]: unknown keys 'colour', 'spwanAmount' ignored"));
}

// ---- The shipped layout ------------------------------------------------------------------------

// Open ground on a 0.25 m grid for something of a given radius: free where a disc of that radius
// touches no building, hospital, trunk or edge; walked by a flood fill from a start point.
class Reach {
public:
    static constexpr float Cell = 0.25f; // metres

    // Keeps only a reference to the layout, so the layout must outlive this object; do not pass a
    // temporary. The extra walls are copied in and stand for entrances or blockers that a test
    // wants closed.
    Reach(const CityLayout& layout, float radius, std::vector<LayoutBox> extraWalls = {})
        : _layout(layout)
        , _radius(radius)
        , _walls(std::move(extraWalls))
    {
        // The ground's size is a two-part vector whose y is the extent along z. A ground of 40 m
        // gives 160 cells a side; a part of a cell left over at the far edge is dropped.
        _nx = static_cast<int>(layout.ground.size.x / Cell);
        _nz = static_cast<int>(layout.ground.size.y / Cell);
    }

    bool Free(float x, float z) const
    {
        const float halfX = _layout.ground.size.x * 0.5f, halfZ = _layout.ground.size.y * 0.5f;
        if (std::fabs(x) > halfX - _radius || std::fabs(z) > halfZ - _radius)
            return false;
        // Boxes are grown by the radius on each side and keep square corners, so a disc just off a
        // corner counts as touching a little early. With a radius of 1.3, a point 1 m out on both
        // axes is refused although the corner is 1.41 m away.
        for (const LayoutBuilding& b : _layout.buildings)
            if (InTurnedBox(x, z, b.center, b.size, b.turn))
                return false;
        if (InTurnedBox(x, z, _layout.hospital.center, _layout.hospital.size, _layout.hospital.turn))
            return false;
        // A trunk counts as a disc of 0.2 m, so the two middles must be at least that plus the
        // radius apart.
        for (const Kiln::Vector3& t : _layout.trees)
            if (std::hypot(x - t.x, z - t.z) < 0.2f + _radius)
                return false;
        // Extra walls are not grown by the radius and have no turn: only the disc's middle must
        // stay out of them. A wall thicker than one 0.25 m cell always covers a cell centre on the
        // way through, so the flood cannot step across it.
        for (const LayoutBox& w : _walls)
            if (std::fabs(x - w.center.x) < w.size.x * 0.5f && std::fabs(z - w.center.z) < w.size.z * 0.5f)
                return false;
        return true;
    }

    // Every cell reachable from `start`.
    void FloodFrom(const Kiln::Vector3& start)
    {
        // Clears the result of an earlier flood, so one object can be flooded again from
        // elsewhere.
        _reached.assign(static_cast<std::size_t>(_nx * _nz), false);
        std::deque<std::pair<int, int>> open;
        // The bounds are tested before the index is used. A cell is marked when it is queued, not
        // when it is taken out, so it enters the queue once at most.
        const auto visit = [&](int i, int k) {
            if (i < 0 || k < 0 || i >= _nx || k >= _nz || _reached[Index(i, k)] || !Free(X(i), Z(k)))
                return;
            _reached[Index(i, k)] = true;
            open.emplace_back(i, k);
        };
        // The start is judged by the centre of its cell, up to 0.125 m away on each axis. If that
        // is not free, nothing at all is reached, and a test that only expects places to be
        // unreachable would pass for nothing; the tests therefore also check the start or some
        // place that must be reached.
        visit(CellX(start.x), CellZ(start.z));
        while (!open.empty()) {
            // Copies the pair before it is removed from the queue; a reference would point at a
            // removed element.
            const auto [i, k] = open.front();
            open.pop_front();
            // Only the four side neighbours are tried, so the flood cannot slip diagonally between
            // two blocked cells.
            visit(i + 1, k);
            visit(i - 1, k);
            visit(i, k + 1);
            visit(i, k - 1);
        }
    }

    // Call FloodFrom first: before it the list of cells is empty and the lookup would run past its
    // end. A point off the grid counts as not reached, and the height is ignored.
    bool Reached(const Kiln::Vector3& point) const
    {
        const int i = CellX(point.x), k = CellZ(point.z);
        return i >= 0 && k >= 0 && i < _nx && k < _nz && _reached[Index(i, k)];
    }

    // The reached cells from which a walk over reached cells to a cell `other` reached is longer
    // than `metres` (a walk along the grid, so up to 1.4 times the straight distance). Both must
    // be flooded over the same layout.
    std::vector<Kiln::Vector3> FartherThan(const Reach& other, float metres) const
    {
        // Turns metres into whole grid steps, rounding down: 3.5 m is 14 steps of 0.25 m, so a
        // cell 14 steps away still passes and one 15 steps away is reported.
        const int limit = static_cast<int>(metres / Cell);
        // -1 marks a cell with no count yet. A reached cell that still has it at the end has no
        // way at all to the other flood's cells.
        std::vector<int> steps(_reached.size(), -1);
        std::deque<std::pair<int, int>> open;
        for (int k = 0; k < _nz; ++k)
            for (int i = 0; i < _nx; ++i)
                if (_reached[Index(i, k)] && other._reached[Index(i, k)]) {
                    steps[Index(i, k)] = 0;
                    open.emplace_back(i, k);
                }
        while (!open.empty()) {
            const auto [i, k] = open.front();
            open.pop_front();
            for (const auto& [a, b] : { std::pair { i + 1, k }, { i - 1, k }, { i, k + 1 }, { i, k - 1 } })
                if (a >= 0 && b >= 0 && a < _nx && b < _nz && _reached[Index(a, b)] && steps[Index(a, b)] < 0) {
                    // The queue is worked first in, first out, so the first count a cell gets is
                    // its shortest and is never rewritten.
                    steps[Index(a, b)] = steps[Index(i, k)] + 1;
                    open.emplace_back(a, b);
                }
        }
        std::vector<Kiln::Vector3> far;
        for (int k = 0; k < _nz; ++k)
            for (int i = 0; i < _nx; ++i)
                if (_reached[Index(i, k)] && (steps[Index(i, k)] < 0 || steps[Index(i, k)] > limit))
                    far.emplace_back(X(i), 0.0f, Z(k));
        return far;
    }

private:
    // Moves the point into the box's own axes and compares it with half the size plus the radius.
    // For the small layout's turned building the point (-7, 8.8) comes out near (2.20, 2.19),
    // inside the 2.45 a walker of radius 0.45 must keep.
    bool InTurnedBox(float x, float z, const Kiln::Vector3& c, const Kiln::Vector3& size, float turn) const
    {
        // Negative because the point is turned back by the box's turn, which saves turning the box
        // itself.
        const float r = -turn * Kiln::Math::Deg2Rad;
        const float dx = x - c.x, dz = z - c.z;
        const float lx = dx * std::cos(r) + dz * std::sin(r);
        const float lz = -dx * std::sin(r) + dz * std::cos(r);
        return std::fabs(lx) < size.x * 0.5f + _radius && std::fabs(lz) < size.z * 0.5f + _radius;
    }
    // Rounds down before the cast, which by itself would round towards zero. On a 40 m ground x =
    // -20.1 gives -0.4: floor makes it cell -1, off the grid, where a bare cast would give cell 0.
    int CellX(float x) const { return static_cast<int>(std::floor((x + _layout.ground.size.x * 0.5f) / Cell)); }
    int CellZ(float z) const { return static_cast<int>(std::floor((z + _layout.ground.size.y * 0.5f) / Cell)); }
    // Gives the middle of a cell, not its edge: on a 40 m ground cell 0 lies at -19.875.
    float X(int i) const { return (static_cast<float>(i) + 0.5f) * Cell - _layout.ground.size.x * 0.5f; }
    float Z(int k) const { return (static_cast<float>(k) + 0.5f) * Cell - _layout.ground.size.y * 0.5f; }
    // Cells are stored row after row along x. An i past the row's end would land in the next row
    // instead of failing, so callers check both numbers first.
    std::size_t Index(int i, int k) const { return static_cast<std::size_t>(k * _nx + i); }

    const CityLayout& _layout;
    float _radius;
    std::vector<LayoutBox> _walls;
    int _nx = 0, _nz = 0;
    std::vector<bool> _reached;
};

// The paramedic's capsule is 0.4 m in radius; the ambulance about 2 m wide and 4.4 m long, so a
// disc of 1.3 m stands for the room it needs to drive and turn.
constexpr float WalkerRadius = 0.45f;
constexpr float CarRadius = 1.3f;
// The car never reverses but turns on the spot: its 2.4 x 5 m body sweeps a circle of 2.8 m
// round its middle.
constexpr float CarTurnRadius = 2.8f;
// How far from room to turn the car may be anywhere it can drive, metres of grid walk: about
// the 2.1 m from a disc in a square corner to the turning disc in it, and no more, so a lane the
// car fits in but cannot turn in shows up as soon as it is longer than that.
constexpr float TurnRoomSlack = 3.5f;

class ShippedCityLayoutTest : public CityLayoutLoaderTest {
protected:
    // Loads the real file from the asset folder. A broken layout throws and fails the calling
    // test; warnings fail it too. The streamed text is evaluated only on failure, so front() is
    // not called on an empty list.
    CityLayout Shipped()
    {
        std::vector<std::string> warnings;
        CityLayout layout = LoadCityLayout(std::string(WH_ASSET_DIR) + "/city.json", &warnings);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        return layout;
    }

    // Turns a point given relative to the ambulance and then moves it to the ambulance's start.
    // With the small layout's numbers, (0, 1, -3) from an unturned ambulance at (1.5, -10) is
    // (1.5, 1, -13).
    static Kiln::Vector3 AmbulancePoint(const CityLayout& layout, const Kiln::Vector3& local)
    {
        return layout.ambulance.position + Kiln::Math::Euler(0.0f, layout.ambulance.turn, 0.0f) * local;
    }
};

TEST_F(ShippedCityLayoutTest, LoadsWithoutAWarningAndHasFiveDistrictsOfAllThreeKinds)
{
    const CityLayout layout = Shipped();
    for (const Kiln::RecordingLogSink::Line& line : log.Lines())
        EXPECT_NE(line.level, Kiln::LogLevel::Warning) << line.text;
    ASSERT_GE(layout.districts.size(), 5u);
    // A set keeps each kind once, so a size of 3 means that all three kinds occur, however many
    // districts share one.
    std::set<PatientTypes> kinds;
    for (const LayoutDistrict& d : layout.districts)
        kinds.insert(d.kind);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_FALSE(layout.AmbulanceDistrict().name.empty());
    // Roughly 90 x 90 m around the origin.
    EXPECT_NEAR(layout.ground.size.x, 90.0f, 10.0f);
    EXPECT_NEAR(layout.ground.size.y, 90.0f, 10.0f);
    // The volumes reach from the ground to above a walker's middle, so walkers and the car pass
    // through them rather than under or over.
    for (const LayoutDistrict& d : layout.districts)
        for (const LayoutBox* box : { &d.entrance, &d.spawnVolume, &d.exit }) {
            // Bottom and top are the centre less and plus half the height. A box centred at 1 m
            // and 2 m tall runs from 0 to 2 and passes both checks.
            EXPECT_LE(box->center.y - box->size.y * 0.5f, 0.2f) << d.name;
            EXPECT_GE(box->center.y + box->size.y * 0.5f, 1.2f) << d.name;
        }
}

// Floods the open city once for a walker and once for the car, with no blockers up, as if every
// district were bought. The spawn points are asked for on foot only; the car needs to get to the
// entrance and the spawn volume.
TEST_F(ShippedCityLayoutTest, EveryDistrictIsReachableOnFootAndByCar)
{
    const CityLayout layout = Shipped();

    Reach onFoot(layout, WalkerRadius);
    ASSERT_TRUE(onFoot.Free(layout.paramedic.position.x, layout.paramedic.position.z));
    onFoot.FloodFrom(layout.paramedic.position);
    EXPECT_TRUE(onFoot.Reached(AmbulancePoint(layout, layout.ambulance.receiveZone.center)));
    EXPECT_TRUE(onFoot.Reached(layout.hospital.patientPathPoint));
    // The tutorial's first patient can be walked to from the start.
    EXPECT_TRUE(onFoot.Reached(layout.tutorial.patient));
    for (const LayoutDistrict& d : layout.districts) {
        for (const Kiln::Vector3& p : d.spawnPoints)
            EXPECT_TRUE(onFoot.Reached(p)) << d.name << " spawn point " << p.x << ", " << p.z;
        EXPECT_TRUE(onFoot.Reached(d.entrance.center)) << d.name;
        EXPECT_TRUE(onFoot.Reached(d.spawnVolume.center)) << d.name;
        EXPECT_TRUE(onFoot.Reached(d.exit.center)) << d.name;
    }

    Reach byCar(layout, CarRadius);
    ASSERT_TRUE(byCar.Free(layout.ambulance.position.x, layout.ambulance.position.z));
    byCar.FloodFrom(layout.ambulance.position);
    EXPECT_TRUE(byCar.Reached(layout.hospital.patientPathPoint));
    for (const LayoutDistrict& d : layout.districts) {
        EXPECT_TRUE(byCar.Reached(d.entrance.center)) << d.name;
        EXPECT_TRUE(byCar.Reached(d.spawnVolume.center)) << d.name;
    }
}

TEST_F(ShippedCityLayoutTest, NoWayIntoADistrictMissesItsEntrance)
{
    const CityLayout layout = Shipped();
    for (const LayoutDistrict& d : layout.districts) {
        // With the entrance walled up, neither the spawn volume nor any spawn point can be
        // reached: whoever gets there has crossed the entrance first.
        Reach around(layout, WalkerRadius, { d.entrance });
        // Only this district's entrance is closed and no blockers stand, so a way in through a
        // neighbouring district would be found as well. The exit check at the end also shows that
        // the flood got going.
        around.FloodFrom(layout.paramedic.position);
        EXPECT_FALSE(around.Reached(d.spawnVolume.center)) << d.name;
        for (const Kiln::Vector3& p : d.spawnPoints)
            EXPECT_FALSE(around.Reached(p)) << d.name << " spawn point " << p.x << ", " << p.z;
        // And the exit lies outside, on the way out past the entrance.
        EXPECT_TRUE(around.Reached(d.exit.center)) << d.name;
    }
}

TEST_F(ShippedCityLayoutTest, SellsAnUpgradeZoneByTheRoadAndACheapAndADearerDistrict)
{
    const CityLayout layout = Shipped();
    ASSERT_TRUE(layout.hasUpgradeZone);
    std::vector<std::int32_t> prices;
    for (const LayoutDistrict& d : layout.districts)
        if (d.locked)
            prices.push_back(d.purchase.price);
    // Must stop the test when it fails: the lines below read through the smallest and largest
    // entry, which an empty list does not have.
    ASSERT_GE(prices.size(), 2u);
    // One the first few deliveries pay for, and one to save up for.
    EXPECT_LE(*std::min_element(prices.begin(), prices.end()), 60);
    EXPECT_GE(*std::min_element(prices.begin(), prices.end()), 30);
    EXPECT_GT(*std::max_element(prices.begin(), prices.end()), 60);
    // Each district further on costs more than the one before: no two at the same price.
    std::sort(prices.begin(), prices.end());
    // Compares neighbours only, which is why the prices are sorted first: 40, 80, 40 would pass
    // unsorted, but sorted as 40, 40, 80 it is caught.
    EXPECT_EQ(std::adjacent_find(prices.begin(), prices.end()), prices.end());

    // Both carriers can stand in the upgrade zone, and it reaches through their middles.
    Reach onFoot(layout, WalkerRadius);
    onFoot.FloodFrom(layout.paramedic.position);
    EXPECT_TRUE(onFoot.Reached(layout.upgradeZone.center));
    Reach byCar(layout, CarRadius);
    byCar.FloodFrom(layout.ambulance.position);
    EXPECT_TRUE(byCar.Reached(layout.upgradeZone.center));
    EXPECT_LE(layout.upgradeZone.center.y - layout.upgradeZone.size.y * 0.5f, 0.2f);
    EXPECT_GE(layout.upgradeZone.center.y + layout.upgradeZone.size.y * 0.5f, 1.2f);
    // A carrier waiting at its start is in no volume that opens the panel or a price by itself:
    // the paramedic's body, and the ambulance's trigger box (its 2.4 x 5 body and 1.2 m around it,
    // the car standing unturned).
    const float hedgeReach = PurchasableDistrictTuning {}.hedgeReach;
    // A carrier's start and half its extents; the second part of `half` is along z. The
    // ambulance's 2.4 and 3.7 are half of 2.4 and of 5 m with 1.2 m added.
    struct Start {
        Kiln::Vector3 at;
        Kiln::Vector2 half;
    };
    // The half extents below lie along x and z as they stand, which holds only for an unturned
    // car. A layout that turns it must have these numbers worked out anew.
    ASSERT_EQ(layout.ambulance.turn, 0.0f);
    for (const Start start :
        { Start { layout.paramedic.position, { 0.3f, 0.3f } }, Start { layout.ambulance.position, { 2.4f, 3.7f } } }) {
        // Two upright boxes overlap when their centres are closer than the half sizes together on
        // both axes. For a zone 3 m wide, the ambulance clears it along x once it is 1.5 + 2.4 =
        // 3.9 m or more to the side. `grow` widens the box, for hedges whose volume reaches beyond
        // them.
        const auto overlaps = [&](const LayoutBox& box, float grow) {
            return std::fabs(start.at.x - box.center.x) < box.size.x * 0.5f + grow + start.half.x
                && std::fabs(start.at.z - box.center.z) < box.size.z * 0.5f + grow + start.half.y;
        };
        EXPECT_FALSE(overlaps(layout.upgradeZone, 0.0f)) << start.at.x << ", " << start.at.z;
        for (const LayoutDistrict& d : layout.districts)
            for (const LayoutBox& hedge : d.purchase.hedges)
                EXPECT_FALSE(overlaps(hedge, hedgeReach)) << d.name << " from " << start.at.x << ", " << start.at.z;
    }
}

// While a district is locked its blockers wall it off: nobody gets to its entrance, spawn volume
// or spawn points, while its hedges' volumes, where the price button comes up, stand in reach on
// foot and by car. Once bought the blockers go, and the tests above show every district reachable.
TEST_F(ShippedCityLayoutTest, LockedDistrictsAreWalledOffButTheirHedgesCanBeReached)
{
    const CityLayout layout = Shipped();
    const float reach = PurchasableDistrictTuning {}.hedgeReach;
    // The blockers of all the districts stand together, so a locked district cannot be entered by
    // way of another locked one.
    std::vector<LayoutBox> blockers;
    for (const LayoutDistrict& d : layout.districts)
        blockers.insert(blockers.end(), d.purchase.blockers.begin(), d.purchase.blockers.end());

    for (const float radius : { WalkerRadius, CarRadius }) {
        Reach locked(layout, radius, blockers);
        // The comparison of floats is exact because the loop copies the very constants; it picks
        // the start that belongs to the carrier.
        locked.FloodFrom(radius == WalkerRadius ? layout.paramedic.position : layout.ambulance.position);
        for (const LayoutDistrict& d : layout.districts) {
            if (!d.locked)
                continue;
            SCOPED_TRACE(d.name + (radius == WalkerRadius ? " on foot" : " by car"));
            EXPECT_FALSE(locked.Reached(d.entrance.center));
            EXPECT_FALSE(locked.Reached(d.spawnVolume.center));
            for (const Kiln::Vector3& p : d.spawnPoints)
                EXPECT_FALSE(locked.Reached(p)) << p.x << ", " << p.z;
            // Somewhere in each hedge's volume can be stood on, with the carrier's middle inside.
            for (const LayoutBox& hedge : d.purchase.hedges) {
                bool touched = false;
                // The volume that brings up the price is the hedge grown by the reach on each
                // side. It is sampled at cell spacing and the search ends at the first place
                // reached.
                const float halfX = hedge.size.x * 0.5f + reach, halfZ = hedge.size.z * 0.5f + reach;
                for (float x = -halfX; x <= halfX && !touched; x += Reach::Cell)
                    for (float z = -halfZ; z <= halfZ && !touched; z += Reach::Cell)
                        touched = locked.Reached(hedge.center + Kiln::Vector3 { x, 0.0f, z });
                EXPECT_TRUE(touched);
            }
        }
    }
}

// Districts are bought one at a time, in any order: each locked one opens, on foot and by car,
// with every other lock still up (none lies behind another's hedge), and the open ones can be
// played before anything is bought.
TEST_F(ShippedCityLayoutTest, EachDistrictIsReachableOnceBoughtWhileTheOthersStayLocked)
{
    const CityLayout layout = Shipped();
    // Runs one pass more than there are districts; with five, the sixth pass leaves all blockers
    // up. A pass whose district is open from the start has the same walls as that last one.
    for (std::size_t bought = 0; bought <= layout.districts.size(); ++bought) {
        // bought == size: nothing bought yet.
        std::vector<LayoutBox> blockers;
        for (std::size_t i = 0; i < layout.districts.size(); ++i)
            if (i != bought)
                blockers.insert(blockers.end(), layout.districts[i].purchase.blockers.begin(),
                    layout.districts[i].purchase.blockers.end());
        Reach onFoot(layout, WalkerRadius, blockers);
        onFoot.FloodFrom(layout.paramedic.position);
        Reach byCar(layout, CarRadius, blockers);
        byCar.FloodFrom(layout.ambulance.position);
        EXPECT_TRUE(byCar.Reached(layout.hospital.patientPathPoint));
        for (std::size_t i = 0; i < layout.districts.size(); ++i) {
            const LayoutDistrict& d = layout.districts[i];
            // Skips the districts still locked in this pass. What remains is the one just bought
            // and those open from the start, whose ways in must not depend on another purchase.
            if (d.locked && i != bought)
                continue;
            // The name is looked up only while the number is a valid index, as the last pass has
            // no district to name.
            SCOPED_TRACE(d.name
                + (bought < layout.districts.size() ? " with " + layout.districts[bought].name + " bought"
                                                    : " with nothing bought"));
            for (const LayoutBox* box : { &d.entrance, &d.spawnVolume, &d.exit }) {
                EXPECT_TRUE(onFoot.Reached(box->center)) << box->center.x << ", " << box->center.z;
                EXPECT_TRUE(byCar.Reached(box->center)) << box->center.x << ", " << box->center.z;
            }
            for (const Kiln::Vector3& p : d.spawnPoints)
                EXPECT_TRUE(onFoot.Reached(p)) << p.x << ", " << p.z;
        }
    }
}

// The car never reverses, so wherever it can drive there must be room to turn it round close
// by: no lane, gap between buildings or dead end it fits into but cannot come back out of. Both
// with every district locked and with every one bought.
TEST_F(ShippedCityLayoutTest, TheCarCanTurnRoundWhereverItCanDrive)
{
    const CityLayout layout = Shipped();
    std::vector<LayoutBox> blockers;
    for (const LayoutDistrict& d : layout.districts)
        blockers.insert(blockers.end(), d.purchase.blockers.begin(), d.purchase.blockers.end());
    for (const bool locked : { true, false }) {
        SCOPED_TRACE(locked ? "all locked" : "all bought");
        const std::vector<LayoutBox> walls = locked ? blockers : std::vector<LayoutBox> {};
        Reach byCar(layout, CarRadius, walls);
        byCar.FloodFrom(layout.ambulance.position);
        Reach turning(layout, CarTurnRadius, walls);
        // Without room at the start, the second flood would be empty and each place the car
        // reaches would be reported as stuck, which would hide the real cause.
        ASSERT_TRUE(turning.Free(layout.ambulance.position.x, layout.ambulance.position.z));
        turning.FloodFrom(layout.ambulance.position);
        // Room for the larger disc is also room for the smaller, so the turning flood lies within
        // the driving one. In a square corner the discs' middles are 1.5 m apart on each axis:
        // about 2.1 m straight but 3 m, or 12 steps, along the grid, within the limit of 14.
        const std::vector<Kiln::Vector3> stuck = byCar.FartherThan(turning, TurnRoomSlack);
        ASSERT_TRUE(stuck.empty()) << stuck.size() << " places, the first at " << stuck.front().x << ", "
                                   << stuck.front().z;
        // And the car can turn round at every open district's spawn volume.
        for (const LayoutDistrict& d : layout.districts) {
            // With the blockers up only the open districts count; with them gone, all of them do.
            if (!locked || !d.locked) {
                EXPECT_TRUE(turning.Reached(d.spawnVolume.center)) << d.name;
            }
        }
    }
}

} // namespace
} // namespace Orv::Wardhopper
