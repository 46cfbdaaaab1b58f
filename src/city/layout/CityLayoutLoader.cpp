/*
 * Turns a city's JSON into a CityLayout, or stops with a message about the first entry that cannot
 * be used. LoadCityLayout fetches the bytes, ParseCityLayout makes a JSON document of them, and
 * ReadLayout walks that document with one LayoutReader that the helpers share. Values are read
 * first, then district names are resolved to indices, then the tutorial's gaps are filled, and
 * last every position is checked against the finished layout. Each step leans on the ones before
 * it, so the order matters.
 */
#include "city/layout/CityLayoutLoader.h"

#include "city/layout/LayoutReader.h"
#include "city/layout/LayoutValidator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace Orv::Wardhopper {
namespace {

using Json = nlohmann::json;
using Entry = LayoutReader::Entry;
using LayoutText::NumberText;
using LayoutText::Printable;
using LayoutText::Quoted;

// Compares against ToString of each kind, so the spelling in the file must match that text
// exactly. An unknown name gives nullopt rather than an error, because only the caller has the
// entry's path for the message.
std::optional<PatientTypes> KindNamed(const std::string& name)
{
    for (PatientTypes kind : { PatientTypes::CommonPatient, PatientTypes::RarePatient, PatientTypes::EpicPatient })
        if (ToString(kind) == name)
            return kind;
    return std::nullopt;
}

// Starts from the defaults in CityTuning and overwrites just the values the file gives, then
// checks the combined results. The checks run on the mix of given and default values, since one
// large value can overflow together with a default.
CityTuning ReadTuning(LayoutReader& reader, const Entry& entry)
{
    CityTuning tuning;
    // The list names the same keys that the lines below read, so a new tuning value belongs in
    // both places.
    reader.RequireObject(entry,
        { "paramedicSpeed", "paramedicCapacity", "pickUpWait", "ambulanceCapacity", "carMaxSpeed", "carAcceleration",
            "carDeceleration", "carTurningRate", "joystickRadius", "patientValues", "upgradeMaxLevel",
            "upgradeBasePrice", "upgradePriceStep", "hospitalPatientsPerLevel", "hospitalMaxLevel" });
    // Leaves the target alone when the key is absent, which is how the default survives.
    const auto number = [&](const char* key, float& target) {
        if (const std::optional<Entry> e = reader.Optional(entry, key))
            target = reader.Positive(*e);
    };
    // Takes the object as a parameter, unlike the other two helpers, because the patient values
    // sit one level deeper. The 1 is the lowest value accepted.
    const auto count = [&](const Entry& object, const char* key, std::int32_t& target) {
        if (const std::optional<Entry> e = reader.Optional(object, key))
            target = reader.Integer(*e, 1);
    };
    number("paramedicSpeed", tuning.paramedicSpeed);
    count(entry, "paramedicCapacity", tuning.paramedicCapacity);
    number("pickUpWait", tuning.pickUpWait);
    count(entry, "ambulanceCapacity", tuning.ambulanceCapacity);
    number("carMaxSpeed", tuning.carMaxSpeed);
    number("carAcceleration", tuning.carAcceleration);
    number("carDeceleration", tuning.carDeceleration);
    number("carTurningRate", tuning.carTurningRate);
    number("joystickRadius", tuning.joystickRadius);
    // May be given in part: with only "RarePatient" present, the common and epic values keep their
    // defaults.
    if (const std::optional<Entry> values = reader.Optional(entry, "patientValues")) {
        reader.RequireObject(*values, { "CommonPatient", "RarePatient", "EpicPatient" });
        count(*values, "CommonPatient", tuning.commonPatientValue);
        count(*values, "RarePatient", tuning.rarePatientValue);
        count(*values, "EpicPatient", tuning.epicPatientValue);
    }
    count(entry, "upgradeMaxLevel", tuning.upgradeMaxLevel);
    // Same as count but with a lower bound of 0, so upgrades may be free or stay at one price.
    const auto price = [&](const char* key, std::int32_t& target) {
        if (const std::optional<Entry> e = reader.Optional(entry, key))
            target = reader.Integer(*e, 0);
    };
    price("upgradeBasePrice", tuning.upgradeBasePrice);
    price("upgradePriceStep", tuning.upgradePriceStep);
    count(entry, "hospitalPatientsPerLevel", tuning.hospitalPatientsPerLevel);
    count(entry, "hospitalMaxLevel", tuning.hospitalMaxLevel);
    // The game works these out in 32-bit integers: the dearest upgrade price, the most patients a
    // level asks for and the dearest payment must all fit.
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    // Takes the value in 64 bits, as a 32-bit one would have wrapped before it could be compared.
    // Exactly 2147483647 still passes. The key is the entry the message points at, though other
    // fields feed the value too.
    const auto fits = [&](const char* key, std::int64_t value, const std::string& what) {
        if (value > Largest)
            reader.Fail(entry.path + "." + key,
                what + " would be " + std::to_string(value) + ", more than " + std::to_string(Largest));
    };
    // With the defaults this is 10 + 4 x 20 = 90. Widening the level before the multiplication
    // makes the whole sum 64-bit; the product of two 32-bit values always fits there.
    fits("upgradePriceStep",
        std::int64_t(tuning.upgradeBasePrice) + std::int64_t(tuning.upgradeMaxLevel) * tuning.upgradePriceStep,
        "the price shown at upgrade level " + std::to_string(tuning.upgradeMaxLevel));
    // With the defaults, 10 x 5 = 50 patients.
    fits("hospitalMaxLevel", std::int64_t(tuning.hospitalPatientsPerLevel) * tuning.hospitalMaxLevel,
        "the patients asked for at hospital level " + std::to_string(tuning.hospitalMaxLevel));
    // The maximum is taken over 32-bit values and then stored in 64 bits, so the product below
    // needs no cast. With the defaults it is 60, and 60 x 5 = 300 at the top level.
    const std::int64_t dearest
        = std::max({ tuning.commonPatientValue, tuning.rarePatientValue, tuning.epicPatientValue });
    fits("hospitalMaxLevel", dearest * tuning.hospitalMaxLevel,
        "a patient's pay at hospital level " + std::to_string(tuning.hospitalMaxLevel));
    return tuning;
}

// Reads one district by itself. What depends on other entries, namely a unique name and positions
// that lie on the ground, is left to ReadLayout.
LayoutDistrict ReadDistrict(LayoutReader& reader, const Entry& entry)
{
    reader.RequireObject(
        entry, { "name", "kind", "spawnAmount", "spawnPoints", "entrance", "spawnVolume", "exit", "purchase" });
    LayoutDistrict district;
    // The entry is kept, not just its text, so that the message can give its path.
    const Entry name = reader.Child(entry, "name");
    district.name = reader.Text(name);
    if (district.name.empty())
        reader.Fail(name.path, "needs a name, not an empty string");
    const Entry kind = reader.Child(entry, "kind");
    // Fail must not return here, since the value is dereferenced straight after the check.
    const std::optional<PatientTypes> type = KindNamed(reader.Text(kind));
    if (!type)
        reader.Fail(kind.path,
            "unknown patient kind " + Quoted(kind->get<std::string>())
                + " (the kinds are 'CommonPatient', 'RarePatient', 'EpicPatient')");
    district.kind = *type;
    // Read before the spawn amount, which is checked against the number of points. The `true` asks
    // for at least one point.
    for (const Entry& point : reader.List(reader.Child(entry, "spawnPoints"), true, LayoutLimits::SpawnPoints))
        district.spawnPoints.push_back(reader.GroundPoint(point));
    const Entry amount = reader.Child(entry, "spawnAmount");
    // The lower bound of 1 also keeps the cast to size_t below from turning a negative amount into
    // a huge one. With three points, an amount of 3 passes and 4 is refused.
    district.spawnAmount = reader.Integer(amount, 1);
    // Each patient of a spawn takes the spawn point with its own index, so there must be enough.
    if (static_cast<std::size_t>(district.spawnAmount) > district.spawnPoints.size())
        reader.Fail(amount.path,
            std::to_string(district.spawnAmount) + " patients per spawn, but the district has only "
                + std::to_string(district.spawnPoints.size()) + " spawn points");
    district.entrance = reader.Box(reader.Child(entry, "entrance"));
    district.spawnVolume = reader.Box(reader.Child(entry, "spawnVolume"));
    district.exit = reader.Box(reader.Child(entry, "exit"));
    if (const std::optional<Entry> purchase = reader.Optional(entry, "purchase")) {
        reader.RequireObject(*purchase, { "price", "hedges", "blockers", "buttonPivot" });
        // The presence of "purchase" is what locks the district, even at a price of 0.
        district.locked = true;
        district.purchase.price = reader.Integer(reader.Child(*purchase, "price"), 0);
        for (const Entry& hedge : reader.List(reader.Child(*purchase, "hedges"), true, LayoutLimits::Hedges))
            district.purchase.hedges.push_back(reader.Box(hedge));
        for (const Entry& blocker : reader.List(reader.Child(*purchase, "blockers"), true, LayoutLimits::Blockers))
            district.purchase.blockers.push_back(reader.Box(blocker));
        const std::optional<Entry> pivot = reader.Optional(*purchase, "buttonPivot");
        // Needs the hedges read first: the default is the first one's centre, and front() relies
        // on the list having been asked for at least one entry.
        district.purchase.buttonPivot = pivot ? reader.Point(*pivot) : district.purchase.hedges.front().center;
    }
    return district;
}

// The first-run tutorial's section. Everything in it is optional: the first patient is laid
// `TutorialPatientAhead` in front of the paramedic's start, and the three sights look at that
// patient, the ambulance's start and the hospital. Read after the rest, which its defaults use.
constexpr float TutorialPatientAhead = 3.0f; // metres

// What error messages call each tutorial point. A point made from the layout has no JSON path of
// its own, so it gets a description instead. Index 0 is the first patient, 1 the ambulance and 2
// the hospital, the order used by both ReadTutorial and CheckTutorial.
struct TutorialPaths {
    // The distance is written out by hand here and must be changed together with
    // TutorialPatientAhead.
    std::string patient = "tutorial.patient (3 m ahead of paramedic.position, as the file gives none)";
    std::string views[3];
    std::string positions[3]; // empty where the file gives no position
};

// Fills in every default first and then lets the file replace them one by one, so an early return
// still leaves a complete tutorial. Returns the names that CheckTutorial needs for its messages.
TutorialPaths ReadTutorial(LayoutReader& reader, const Entry& root, CityLayout& layout)
{
    TutorialPaths paths;
    LayoutTutorial& tutorial = layout.tutorial;
    // The offset turns with the paramedic: from (10, 0, 5) with a turn of 90 degrees, +z becomes
    // +x and the patient lies at (13, 0, 5).
    tutorial.patient = layout.paramedic.position
        + Kiln::Math::Euler(0.0f, layout.paramedic.turn, 0.0f) * Kiln::Vector3 { 0.0f, 0.0f, TutorialPatientAhead };
    tutorial.patient.y = 0.0f;
    tutorial.firstPatientView.lookAt = tutorial.patient;
    tutorial.ambulanceView.lookAt = layout.ambulance.position;
    tutorial.hospitalView.lookAt = layout.hospital.center;

    // Must stay in the same order as the pointers below, as one index picks the key, the view and
    // its path.
    const char* const names[3] = { "firstPatientView", "ambulanceView", "hospitalView" };
    // Pointers into layout.tutorial, so writing through them in the loop changes the layout
    // itself.
    LayoutTutorialView* const views[3]
        = { &tutorial.firstPatientView, &tutorial.ambulanceView, &tutorial.hospitalView };
    for (int i = 0; i < 3; ++i)
        paths.views[i] = std::string("tutorial.") + names[i] + ".lookAt (made from the layout)";

    const std::optional<Entry> entry = reader.Optional(root, "tutorial");
    if (!entry)
        return paths;
    reader.RequireObject(*entry, { "patient", "firstPatientView", "ambulanceView", "hospitalView" });
    if (const std::optional<Entry> patient = reader.Optional(*entry, "patient")) {
        tutorial.patient = reader.GroundPoint(*patient);
        paths.patient = patient->path;
        // An unset first-patient sight follows the patient wherever the file puts it.
        tutorial.firstPatientView.lookAt = tutorial.patient;
    }
    // Runs after the patient is placed, so a firstPatientView given in the file wins over the
    // sight that follows the patient.
    for (int i = 0; i < 3; ++i) {
        const std::optional<Entry> view = reader.Optional(*entry, names[i]);
        if (!view)
            continue;
        reader.RequireObject(*view, { "lookAt", "position" });
        // A view that is present must say what it looks at; only its camera position may be left
        // out.
        const Entry lookAt = reader.Child(*view, "lookAt");
        views[i]->lookAt = reader.Point(lookAt);
        paths.views[i] = lookAt.path;
        if (const std::optional<Entry> position = reader.Optional(*view, "position")) {
            views[i]->position = reader.Point(*position);
            views[i]->hasPosition = true;
            paths.positions[i] = position->path;
            // Written as a negated comparison, so a NaN would be refused along with zero and
            // negative heights.
            if (!(views[i]->position.y > 0.0f))
                reader.Fail(position->path,
                    "needs a camera above the ground (y above 0), not y = " + NumberText(views[i]->position.y));
        }
    }
    return paths;
}

// Checks defaults as well as given values: a paramedic who starts facing a nearby wall can put the
// default patient inside a building, which is reported under the descriptive name. The sights need
// only OnGround, because the hospital's default sight is the centre of the hospital itself.
void CheckTutorial(const LayoutValidator& where, const CityLayout& layout, const TutorialPaths& paths)
{
    const LayoutTutorial& tutorial = layout.tutorial;
    where.OnOpenGround(paths.patient, tutorial.patient);
    const LayoutTutorialView* const views[3]
        = { &tutorial.firstPatientView, &tutorial.ambulanceView, &tutorial.hospitalView };
    for (int i = 0; i < 3; ++i) {
        where.OnGround(paths.views[i], views[i]->lookAt);
        // An empty path means the file gave no position, so the view's position field is unset and
        // there is nothing to check.
        if (!paths.positions[i].empty())
            where.OnGround(paths.positions[i], views[i]->position);
    }
}

// Fills the layout in the order the later steps need. Required entries go through Child and
// optional ones through Optional, and those left out keep the defaults of their structs.
CityLayout ReadLayout(LayoutReader& reader, const Json& document, const std::string& file)
{
    CityLayout layout;
    layout.file = file;
    // The entry points at the document, which must therefore outlive the reading. Its empty path
    // makes top-level names appear without a prefix.
    const Entry root { &document, "" };
    reader.RequireObject(root,
        { "ground", "roads", "buildings", "trees", "hospital", "ambulance", "paramedic", "districts", "startDistrict",
            "upgradeZone", "tuning", "tutorial" });

    const Entry ground = reader.Child(root, "ground");
    reader.RequireObject(ground, { "size" });
    layout.ground.size = reader.Size2(reader.Child(ground, "size"));

    // The `false` lets the list be empty, which then gives the same result as leaving it out.
    if (const std::optional<Entry> roads = reader.Optional(root, "roads"))
        for (const Entry& road : reader.List(*roads, false, LayoutLimits::Roads)) {
            reader.RequireObject(road, { "center", "size" });
            layout.roads.push_back(
                { reader.GroundPoint(reader.Child(road, "center")), reader.Size2(reader.Child(road, "size")) });
        }

    if (const std::optional<Entry> buildings = reader.Optional(root, "buildings"))
        for (const Entry& entry : reader.List(*buildings, false, LayoutLimits::Buildings)) {
            reader.RequireObject(entry, { "name", "center", "size", "turn", "color" });
            LayoutBuilding building;
            if (const std::optional<Entry> name = reader.Optional(entry, "name"))
                building.name = reader.Text(*name);
            // A missing name and an empty one are treated alike. The building is not in the list
            // yet, so its number is the size plus one; named buildings count too, so an unnamed
            // third entry becomes "Building 3".
            if (building.name.empty())
                building.name = "Building " + std::to_string(layout.buildings.size() + 1);
            building.center = reader.GroundPoint(reader.Child(entry, "center"));
            building.size = reader.Size3(reader.Child(entry, "size"));
            building.turn = reader.Turn(entry);
            if (const std::optional<Entry> color = reader.Optional(entry, "color"))
                building.color = reader.Color(*color);
            layout.buildings.push_back(building);
        }

    // Runs parallel to layout.trees, one path per tree, for the placement check further down.
    std::vector<std::string> treePaths;
    if (const std::optional<Entry> trees = reader.Optional(root, "trees"))
        for (const Entry& tree : reader.List(*trees, false, LayoutLimits::Trees)) {
            layout.trees.push_back(reader.GroundPoint(tree));
            treePaths.push_back(tree.path);
        }

    const Entry hospital = reader.Child(root, "hospital");
    reader.RequireObject(hospital, { "center", "size", "turn", "receivingPoint", "patientPathPoint" });
    layout.hospital.center = reader.GroundPoint(reader.Child(hospital, "center"));
    layout.hospital.size = reader.Size3(reader.Child(hospital, "size"));
    layout.hospital.turn = reader.Turn(hospital);
    layout.hospital.receivingPoint = reader.Point(reader.Child(hospital, "receivingPoint"));
    layout.hospital.patientPathPoint = reader.Point(reader.Child(hospital, "patientPathPoint"));

    const Entry ambulance = reader.Child(root, "ambulance");
    reader.RequireObject(ambulance, { "position", "turn", "receiveZone", "exitPoint", "district" });
    layout.ambulance.position = reader.GroundPoint(reader.Child(ambulance, "position"));
    layout.ambulance.turn = reader.Turn(ambulance);
    layout.ambulance.receiveZone = reader.Box(reader.Child(ambulance, "receiveZone"));
    layout.ambulance.exitPoint = reader.Point(reader.Child(ambulance, "exitPoint"));
    // Kept until all districts are read: the name can be resolved only then, and a bad one is
    // reported at this entry.
    const Entry ambulanceDistrict = reader.Child(ambulance, "district");
    layout.ambulance.district = reader.Text(ambulanceDistrict);

    const Entry paramedic = reader.Child(root, "paramedic");
    reader.RequireObject(paramedic, { "position", "turn" });
    layout.paramedic.position = reader.GroundPoint(reader.Child(paramedic, "position"));
    layout.paramedic.turn = reader.Turn(paramedic);

    const std::vector<Entry> districts = reader.List(reader.Child(root, "districts"), true, LayoutLimits::Districts);
    for (const Entry& entry : districts) {
        LayoutDistrict district = ReadDistrict(reader, entry);
        // Compares with the districts already accepted. Names must be unique because the lookup
        // below stops at the first match, and because purchases are stored under the name.
        for (std::size_t i = 0; i < layout.districts.size(); ++i)
            if (layout.districts[i].name == district.name)
                reader.Fail(entry.path + ".name",
                    "district name " + Quoted(district.name) + " is already used by districts[" + std::to_string(i)
                        + "]");
        layout.districts.push_back(std::move(district));
    }

    std::optional<Entry> upgradeZone = reader.Optional(root, "upgradeZone");
    if (upgradeZone) {
        layout.hasUpgradeZone = true;
        layout.upgradeZone = reader.Box(*upgradeZone);
    }

    if (const std::optional<Entry> tuning = reader.Optional(root, "tuning"))
        layout.tuning = ReadTuning(reader, *tuning);

    // References, then where things stand: only once every entry has been read.
    const auto districtNamed = [&](const Entry& entry, const std::string& name) {
        // The cast cannot overflow, as the list was read with a limit of 128 districts. When
        // nothing matches, Fail has to leave the function, since no value is returned after it.
        for (std::size_t i = 0; i < layout.districts.size(); ++i)
            if (layout.districts[i].name == name)
                return static_cast<std::int32_t>(i);
        reader.Fail(entry.path, "no district is named " + Quoted(name));
    };
    // The ambulance refills its district and the start district fills itself before anyone could
    // have bought them: both must be open from the start.
    const auto requireOpen = [&](const Entry& entry, std::int32_t index, const char* role) {
        if (layout.districts[static_cast<std::size_t>(index)].locked)
            reader.Fail(entry.path,
                "district " + Quoted(layout.districts[static_cast<std::size_t>(index)].name) + " is locked (it has a "
                    + "'purchase'), but " + role + " must be open from the start");
    };
    layout.ambulance.districtIndex = districtNamed(ambulanceDistrict, layout.ambulance.district);
    requireOpen(ambulanceDistrict, layout.ambulance.districtIndex, "the ambulance's district");
    // Left out, the index stays at -1, which stands for no start district.
    if (const std::optional<Entry> start = reader.Optional(root, "startDistrict")) {
        layout.startDistrict = reader.Text(*start);
        layout.startDistrictIndex = districtNamed(*start, layout.startDistrict);
        requireOpen(*start, layout.startDistrictIndex, "the start district");
    }

    // Uses the paramedic, ambulance and hospital read above, and must come before the validator's
    // checks so that its points are covered.
    const TutorialPaths tutorialPaths = ReadTutorial(reader, root, layout);

    // Made once the layout is complete; from here on the layout is only checked, not changed.
    const LayoutValidator where(reader, layout);
    for (std::size_t i = 0; i < layout.roads.size(); ++i)
        where.OnGround("roads[" + std::to_string(i) + "].center", layout.roads[i].center);
    for (std::size_t i = 0; i < layout.buildings.size(); ++i)
        where.OnGround("buildings[" + std::to_string(i) + "].center", layout.buildings[i].center);
    for (std::size_t i = 0; i < layout.trees.size(); ++i)
        where.OnOpenGround(treePaths[i], layout.trees[i]);
    where.OnGround("hospital.center", layout.hospital.center);
    where.OnGround("hospital.receivingPoint", layout.hospital.receivingPoint);
    where.OnGround("hospital.patientPathPoint", layout.hospital.patientPathPoint);
    where.OnOpenGround("ambulance.position", layout.ambulance.position);
    // The zone and the exit point go where the ambulance goes; at its start they must stand on the
    // ground like the rest (an offset far outside it would be looked for far outside the world).
    const Kiln::Quaternion ambulanceTurn = Kiln::Math::Euler(0.0f, layout.ambulance.turn, 0.0f);
    where.OnGround("ambulance.receiveZone.center",
        layout.ambulance.position + ambulanceTurn * layout.ambulance.receiveZone.center, " where the ambulance starts");
    where.OnGround("ambulance.exitPoint", layout.ambulance.position + ambulanceTurn * layout.ambulance.exitPoint,
        " where the ambulance starts");
    where.OnOpenGround("paramedic.position", layout.paramedic.position);
    // Paths are rebuilt from the indices, which match the file because each entry was appended in
    // order and none was skipped.
    for (std::size_t d = 0; d < layout.districts.size(); ++d) {
        const LayoutDistrict& district = layout.districts[d];
        const std::string path = "districts[" + std::to_string(d) + "]";
        for (std::size_t i = 0; i < district.spawnPoints.size(); ++i)
            where.OnOpenGround(path + ".spawnPoints[" + std::to_string(i) + "]", district.spawnPoints[i]);
        where.OnGround(path + ".entrance.center", district.entrance.center);
        where.OnGround(path + ".spawnVolume.center", district.spawnVolume.center);
        where.OnGround(path + ".exit.center", district.exit.center);
        // For a district open from the start both lists are empty, so these two loops do nothing.
        for (std::size_t i = 0; i < district.purchase.hedges.size(); ++i)
            where.OnGround(
                path + ".purchase.hedges[" + std::to_string(i) + "].center", district.purchase.hedges[i].center);
        for (std::size_t i = 0; i < district.purchase.blockers.size(); ++i)
            where.OnGround(
                path + ".purchase.blockers[" + std::to_string(i) + "].center", district.purchase.blockers[i].center);
        // Unlike the lists, the pivot has a value even in an open district, so it needs the
        // explicit test.
        if (district.locked)
            where.OnGround(path + ".purchase.buttonPivot", district.purchase.buttonPivot);
    }
    CheckTutorial(where, layout, tutorialPaths);
    if (layout.hasUpgradeZone)
        where.OnGround("upgradeZone.center", layout.upgradeZone.center);
    return layout;
}

// "line L, column C" of a byte offset, for a message a designer can follow to the spot.
std::string Position(std::string_view text, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

// The file name serves for messages and for layout.file; nothing is opened here. Warnings may be
// null when the caller does not want them.
CityLayout ParseCityLayout(std::string_view text, const std::string& file, std::vector<std::string>* warnings)
{
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The library's text is "[json.exception.parse_error.101] parse error at line 3, column 5: ...";
        // its tag means nothing to a designer.
        std::string what = e.what();
        if (const std::size_t tag = what.find("] "); tag != std::string::npos)
            what = what.substr(tag + 2);
        // A number too large for a double (1e999) is not a syntax error, and its message names the
        // number but not where it is.
        if (const std::size_t quote = what.find('\''); e.id == 406 && quote != std::string::npos) {
            // Takes what stands between the first pair of quotes, so '1e999' gives 1e999, which is
            // then searched for in the text to find its position.
            const std::string number = what.substr(quote + 1, what.find('\'', quote + 1) - quote - 1);
            if (const std::size_t at = text.find(number); !number.empty() && at != std::string_view::npos)
                what += " at " + Position(text, at);
        }
        // The library quotes the bytes it stopped at as they are, broken UTF-8 and all.
        throw CityLayoutError(file + ": not valid JSON: " + Printable(what));
    }
    // Stands in for the caller's list when there is none, so the reader has somewhere to write;
    // declared before the reader so that it outlives it.
    std::vector<std::string> ignored;
    LayoutReader reader(file, warnings ? *warnings : ignored);
    return ReadLayout(reader, document, file);
}

// Reads the whole file into memory and hands it to ParseCityLayout, with the path as the name used
// in messages.
CityLayout LoadCityLayout(const std::string& path, std::vector<std::string>* warnings)
{
    // Passing an error code keeps is_directory from throwing. If the path cannot be examined the
    // answer is false, and opening it below reports the problem.
    std::error_code ignored;
    // Tested first because on some platforms a folder opens without an error and fails only when
    // read.
    if (std::filesystem::is_directory(path, ignored))
        throw CityLayoutError(path + ": is a folder, not a city layout file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CityLayoutError(path + ": cannot open the city layout (" + std::strerror(errno) + ")");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not count as bad, only a failed read does. An empty file
    // gets past this point and is refused by the parser as invalid JSON.
    if (in.bad())
        throw CityLayoutError(path + ": cannot read the city layout (" + std::strerror(errno) + ")");
    return ParseCityLayout(text, path, warnings);
}

} // namespace Orv::Wardhopper
