/*
 * Runs one input text through the layout loader and rules the result loaded, refused or a fault.
 * JudgeLayout calls ParseCityLayout; a layout that comes back goes through LoadedFault, which runs
 * LimitsFault first, and a CityLayoutError has its text checked by MessageFault. Unless that
 * already gave a fault, the collected warnings are then held to much the same line format. The
 * helpers whose names end in Fault share one convention: an empty string means nothing is wrong,
 * other text says what is, and the first problem found ends the check. MessageShape stands apart
 * and reduces a message to a form in which numbers and quoted text no longer matter.
 */
#include "LayoutVerdict.h"

#include "city/layout/CityLayoutLoader.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <set>
#include <typeinfo>
#include <vector>

namespace Orv::Wardhopper::Fuzz {
namespace {

// Compares against ASCII ranges, so the answer does not hang on the locale, and a byte above 0x7f,
// which may be negative as a char, is simply no letter.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text)
{
    // The step is left out of the loop header because each pass moves on by a whole character, one
    // to four bytes.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            // The lead byte gives the length, its own payload bits and the least code point that
            // needs that length. The bytes c3 bc start with code 3 and end as (3 << 6) | 0x3c =
            // 0xfc, which is at least 0x80 and so passes.
            length = 2, code = c & 0x1f, least = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3, code = c & 0x0f, least = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4, code = c & 0x07, least = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a lead of f8 and above, lands here.
            return false;
        }
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The minimum is what catches overlong forms: c0 80 decodes to 0, below the 0x80 that two
        // bytes must reach.
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// One line a terminal prints as it stands: no control characters, no broken UTF-8.
std::string LineFault(std::string_view line)
{
    // Line breaks and tabs count as control characters too, so a message has to stay on one line.
    // The cast keeps bytes from 0x80 up out of this test where char is signed; they are left to
    // IsUtf8.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "holds control character " + std::to_string(static_cast<int>(c));
    if (!IsUtf8(line))
        return "is not UTF-8";
    return {};
}

// "top level", or names and [index]es joined by dots: hospital.center, districts[2].spawnPoints[4].
bool IsEntryPath(std::string_view path)
{
    // Matched whole, since the space in it would fail the name rule below.
    if (path == "top level")
        return true;
    std::size_t i = 0;
    // Each round takes one name with its indexes. For districts[2].spawnPoints[4] the first round
    // stops at the dot, the second reaches the end and returns true. An empty path, or one ending
    // in a dot, fails at the top of a round because no letter follows.
    while (true) {
        if (i >= path.size() || !IsLetter(path[i]))
            return false;
        while (i < path.size() && (IsLetter(path[i]) || IsDigit(path[i])))
            ++i;
        while (i < path.size() && path[i] == '[') {
            // Remembers where the digits begin, so that empty brackets can be told from an index.
            const std::size_t start = ++i;
            while (i < path.size() && IsDigit(path[i]))
                ++i;
            if (i == start || i >= path.size() || path[i] != ']')
                return false;
            ++i;
        }
        if (i == path.size())
            return true;
        if (path[i] != '.')
            return false;
        ++i;
    }
}

// After "FILE: ": the entry, ": ", and a reason.
std::string EntryFault(std::string_view rest, std::string_view reasonStart = {})
{
    // The first ": " is the divider. An entry path can hold no colon, so later ones belong to the
    // reason, which may contain as many as it likes.
    const std::size_t colon = rest.find(": ");
    if (colon == std::string_view::npos)
        return "names no entry";
    if (!IsEntryPath(rest.substr(0, colon)))
        return "'" + std::string(rest.substr(0, colon)) + "' is not an entry";
    const std::string_view reason = rest.substr(colon + 2);
    if (reason.empty())
        return "says nothing is wrong";
    // With the default empty reasonStart any reason will do; JudgeLayout passes a fixed opening
    // for warnings.
    if (!reasonStart.empty() && reason.substr(0, reasonStart.size()) != reasonStart)
        return "does not start with '" + std::string(reasonStart) + "'";
    return {};
}

bool Finite(const Kiln::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Positive(const Kiln::Vector3& v)
{
    // A NaN fails the comparison and so is not positive, but infinity passes, which is why callers
    // pair this with Finite.
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f;
}

// Within the sizes a layout may hold: x and z up to LayoutLimits::Size, y up to LayoutLimits::Height.
bool WithinLimits(const Kiln::Vector3& size)
{
    // Bounds from above only, so zero and negative sizes pass here and are left to Positive. A NaN
    // fails and is reported as too large.
    return size.x <= LayoutLimits::Size && size.y <= LayoutLimits::Height && size.z <= LayoutLimits::Size;
}

// What a loaded layout breaks of the limits that keep what is built from it small; empty when nothing.
std::string LimitsFault(const CityLayout& layout)
{
    // The ground size has two parts, and its y is the extent along world z, as the ambulance test
    // below shows.
    if (layout.ground.size.x > LayoutLimits::Size || layout.ground.size.y > LayoutLimits::Size)
        return "ground larger than the limit";
    if (layout.buildings.size() > LayoutLimits::Buildings || layout.trees.size() > LayoutLimits::Trees
        || layout.roads.size() > LayoutLimits::Roads || layout.districts.size() > LayoutLimits::Districts)
        return "more entries than the limit";
    for (const LayoutBuilding& b : layout.buildings)
        if (!WithinLimits(b.size))
            return "building '" + b.name + "' larger than the limit";
    for (const LayoutRoad& r : layout.roads)
        if (r.size.x > LayoutLimits::Size || r.size.y > LayoutLimits::Size)
            return "road larger than the limit";
    if (!WithinLimits(layout.hospital.size) || !WithinLimits(layout.ambulance.receiveZone.size))
        return "hospital or receive zone larger than the limit";
    for (const LayoutDistrict& d : layout.districts) {
        if (d.spawnPoints.size() > LayoutLimits::SpawnPoints || d.purchase.hedges.size() > LayoutLimits::Hedges
            || d.purchase.blockers.size() > LayoutLimits::Blockers)
            return "district '" + d.name + "' holds more entries than the limit";
        for (const std::vector<LayoutBox>* boxes : { &d.purchase.hedges, &d.purchase.blockers })
            for (const LayoutBox& box : *boxes)
                if (!WithinLimits(box.size))
                    return "district '" + d.name + "' hedge or blocker larger than the limit";
    }
    // What the ambulance carries with it stands on the ground where it starts.
    const Kiln::Quaternion turn = Kiln::Math::Euler(0.0f, layout.ambulance.turn, 0.0f);
    for (const Kiln::Vector3& local : { layout.ambulance.receiveZone.center, layout.ambulance.exitPoint }) {
        // Turned first, then moved: the local points are relative to the ambulance, so the other
        // order would swing its position around the origin as well.
        const Kiln::Vector3 at = layout.ambulance.position + turn * local;
        // The ground is centred on the origin, so half its size is the furthest a point may lie.
        // On a ground 60 wide, an unturned ambulance at x 28 with a local point at x 5 puts it at
        // 33, past 30, and that is a fault. The negated form makes a NaN position a fault too.
        if (!(std::fabs(at.x) <= layout.ground.size.x * 0.5f && std::fabs(at.z) <= layout.ground.size.y * 0.5f))
            return "ambulance zone or exit point off the ground";
    }
    return {};
}

// What a loaded layout breaks of what the game builds on; empty when nothing.
std::string LoadedFault(const CityLayout& layout)
{
    if (std::string fault = LimitsFault(layout); !fault.empty())
        return fault;
    if (layout.file != JudgedFile)
        return "file is '" + layout.file + "'";
    if (!(layout.ground.size.x > 0.0f && layout.ground.size.y > 0.0f && std::isfinite(layout.ground.size.x)
            && std::isfinite(layout.ground.size.y)))
        return "ground size not finite and above 0";
    if (layout.districts.empty())
        return "no districts";
    const auto districts = static_cast<std::int32_t>(layout.districts.size());
    // The range tests come first, so the district is looked up only once the index is known to lie
    // inside the list.
    if (layout.ambulance.districtIndex < 0 || layout.ambulance.districtIndex >= districts
        || layout.AmbulanceDistrict().name != layout.ambulance.district)
        return "ambulance district index " + std::to_string(layout.ambulance.districtIndex) + " is not its district";
    // An index of -1 stands for no start district and must go with an empty name. With three
    // districts, -1 to 2 are in range, and from 0 up the name at that index must match.
    if (layout.startDistrictIndex < -1 || layout.startDistrictIndex >= districts
        || (layout.startDistrictIndex >= 0
            && layout.districts[static_cast<std::size_t>(layout.startDistrictIndex)].name != layout.startDistrict)
        || (layout.startDistrictIndex == -1 && !layout.startDistrict.empty()))
        return "start district index " + std::to_string(layout.startDistrictIndex) + " is not its district";
    std::set<std::string> names;
    for (const LayoutDistrict& d : layout.districts) {
        // The insert reports false for a name already in the set, so one call both records the
        // name and finds a repeat.
        if (d.name.empty() || !names.insert(d.name).second)
            return "district name '" + d.name + "' empty or used twice";
        // The test for below 1 must stay ahead of the cast, which would turn a negative amount
        // into a huge unsigned one.
        if (d.spawnAmount < 1 || static_cast<std::size_t>(d.spawnAmount) > d.spawnPoints.size())
            return "district '" + d.name + "' spawns more than its points";
        for (const Kiln::Vector3& p : d.spawnPoints)
            if (!Finite(p) || p.y != 0.0f)
                return "district '" + d.name + "' spawn point off the ground";
        for (const LayoutBox* box : { &d.entrance, &d.spawnVolume, &d.exit })
            if (!Finite(box->center) || !Finite(box->size) || !Positive(box->size))
                return "district '" + d.name + "' box not finite or not above 0";
    }
    for (const LayoutBuilding& b : layout.buildings) {
        if (b.name.empty() || !Finite(b.center) || !Finite(b.size) || !Positive(b.size) || !std::isfinite(b.turn))
            return "building '" + b.name + "' unnamed, not finite or not above 0";
        for (const float channel : { b.color.r, b.color.g, b.color.b, b.color.a })
            if (!(channel >= 0.0f && channel <= 1.0f))
                return "building '" + b.name + "' colour out of 0..1";
    }
    for (const LayoutRoad& r : layout.roads)
        if (!Finite(r.center) || !(r.size.x > 0.0f && r.size.y > 0.0f))
            return "road not finite or not above 0";
    for (const Kiln::Vector3& t : layout.trees)
        if (!Finite(t))
            return "tree not finite";
    const LayoutHospital& h = layout.hospital;
    if (!Finite(h.center) || !Finite(h.size) || !Positive(h.size) || !Finite(h.receivingPoint)
        || !Finite(h.patientPathPoint) || !std::isfinite(h.turn))
        return "hospital not finite or not above 0";
    const LayoutAmbulance& a = layout.ambulance;
    if (!Finite(a.position) || !std::isfinite(a.turn) || !Finite(a.receiveZone.center) || !Finite(a.receiveZone.size)
        || !Positive(a.receiveZone.size) || !Finite(a.exitPoint))
        return "ambulance not finite or not above 0";
    if (!Finite(layout.paramedic.position) || !std::isfinite(layout.paramedic.turn))
        return "paramedic not finite";
    const CityTuning& t = layout.tuning;
    // A NaN fails the first test; infinity is above 0 and needs the second.
    for (const float v : { t.paramedicSpeed, t.pickUpWait, t.carMaxSpeed, t.carAcceleration, t.carDeceleration,
             t.carTurningRate, t.joystickRadius })
        if (!(v > 0.0f) || !std::isfinite(v))
            return "tuning value " + std::to_string(v) + " not finite and above 0";
    for (const std::int32_t v : { t.paramedicCapacity, t.ambulanceCapacity, t.commonPatientValue, t.rarePatientValue,
             t.epicPatientValue, t.upgradeMaxLevel, t.hospitalPatientsPerLevel, t.hospitalMaxLevel })
        if (v < 1)
            return "tuning count " + std::to_string(v) + " below 1";
    // Unlike the counts above, a price or step of 0 is accepted.
    if (t.upgradeBasePrice < 0 || t.upgradePriceStep < 0)
        return "upgrade price below 0";
    return {};
}

} // namespace

std::string MessageFault(std::string_view message)
{
    // Checked first because the later faults are joined with the message into one printed detail.
    if (std::string fault = LineFault(message); !fault.empty())
        return fault;
    const std::string prefix = std::string(JudgedFile) + ": ";
    if (message.substr(0, prefix.size()) != prefix)
        return "does not start with the file";
    const std::string_view rest = message.substr(prefix.size());
    constexpr std::string_view NotJson = "not valid JSON: ";
    // Text that fails to parse has no entry to name, so this form leaves before EntryFault, which
    // would refuse "not valid JSON" as a path.
    if (rest.substr(0, NotJson.size()) == NotJson) {
        // The entry is not known before the text is read; the place in the text stands in for it.
        if (rest.find("line ") == std::string_view::npos || rest.find("column ") == std::string_view::npos)
            return "says no line and column";
        if (rest.find("json.exception") != std::string_view::npos)
            return "carries the JSON library's tag";
        return {};
    }
    return EntryFault(rest);
}

// Messages that differ only in numbers or quoted text get the same shape. The characters '.', '-'
// and 'e' are folded wherever they stand, also inside words, so districts[12].center becomes
// districts[#]#c#nt#r: stable for comparing, not meant for reading.
std::string MessageShape(std::string_view message)
{
    std::string shape;
    bool inQuote = false;
    for (const char c : message) {
        if (c == '\'') {
            // The quote marks stay while what is between them is dropped, so 'abc' and 'x' both
            // leave ''.
            inQuote = !inQuote;
            shape += c;
        } else if (inQuote) {
            continue;
        } else if (IsDigit(c) || c == '-' || c == '.' || c == 'e') {
            // A run folds into a single mark, so -1.5e10 and 7 both become one #.
            if (shape.empty() || shape.back() != '#')
                shape += '#';
        } else {
            shape += c;
        }
    }
    return shape;
}

LayoutVerdict JudgeLayout(std::string_view text)
{
    LayoutVerdict verdict;
    // Declared outside the try so that warnings gathered before a refusal can still be judged
    // after it.
    std::vector<std::string> warnings;
    try {
        // The loader is given JudgedFile as the file name, which is what the prefix checks and the
        // file test in LoadedFault compare against.
        const CityLayout layout = ParseCityLayout(text, std::string(JudgedFile), &warnings);
        verdict.outcome = LayoutVerdict::Outcome::Loaded;
        verdict.detail = LoadedFault(layout);
        if (!verdict.detail.empty()) {
            verdict.outcome = LayoutVerdict::Outcome::Fault;
            verdict.detail = "loaded a layout the game cannot use: " + verdict.detail;
        }
    } catch (const CityLayoutError& e) {
        verdict.outcome = LayoutVerdict::Outcome::Refused;
        verdict.detail = e.what();
        // A refusal is an accepted outcome only when its message is well formed; otherwise it
        // turns into a fault that quotes the message.
        if (const std::string fault = MessageFault(verdict.detail); !fault.empty()) {
            verdict.outcome = LayoutVerdict::Outcome::Fault;
            verdict.detail = "message " + fault + ": " + verdict.detail;
        }
    } catch (const std::exception& e) {
        verdict.outcome = LayoutVerdict::Outcome::Fault;
        // typeid on the caught reference gives the type actually thrown, not std::exception.
        verdict.detail = std::string("threw ") + typeid(e).name() + " instead of a CityLayoutError: " + e.what();
    } catch (...) {
        verdict.outcome = LayoutVerdict::Outcome::Fault;
        verdict.detail = "threw something that is not an exception";
    }
    // An earlier fault is kept as it is, so a bad warning cannot overwrite its detail.
    if (verdict.IsFault())
        return verdict;
    const std::string prefix = std::string(JudgedFile) + ": ";
    for (const std::string& warning : warnings) {
        std::string fault = LineFault(warning);
        if (fault.empty() && warning.substr(0, prefix.size()) != prefix)
            fault = "does not start with the file";
        // Reached with an empty fault only when the prefix matched, so the warning is at least
        // that long and substr cannot throw.
        if (fault.empty())
            fault = EntryFault(std::string_view(warning).substr(prefix.size()), "unknown key");
        // The first bad warning replaces the outcome and detail, even those of a layout that
        // loaded or was properly refused.
        if (!fault.empty()) {
            verdict.outcome = LayoutVerdict::Outcome::Fault;
            verdict.detail = "warning " + fault + ": " + warning;
            return verdict;
        }
    }
    return verdict;
}

} // namespace Orv::Wardhopper::Fuzz
