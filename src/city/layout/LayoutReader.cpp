/*
 * Turns one JSON value at a time into a checked C++ value and throws a CityLayoutError at the
 * first that does not fit. Child, Optional and List step down the document and lengthen the path
 * as they go, and the value readers hand that path to Fail. An Entry only points into the parsed
 * document, which must therefore stay alive and unchanged while entries are in use. An object
 * should pass RequireObject before its keys are looked up, since that is where a wrong type is
 * noticed.
 */
#include "city/layout/LayoutReader.h"

#include "city/layout/CityLayoutError.h"
#include "log/Log.h"
#include "log/PrintableText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <utility>

namespace Orv::Wardhopper {

using Json = nlohmann::json;

namespace LayoutText {

std::string TypeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "a whole number";
    case Json::value_t::number_float:
        return "a number with a fraction";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

std::string Printable(std::string_view text)
{
    return Kiln::PrintableText(text);
}

std::string Quoted(std::string_view text)
{
    return "'" + Printable(text) + "'";
}

// The stream's default of six significant digits turns 0.1f into 0.1 rather than 0.100000001, but
// also rounds longer values: 1234567 reads 1.23457e+06.
std::string NumberText(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace LayoutText

using LayoutText::NumberText;
using LayoutText::Quoted;
using LayoutText::TypeName;

LayoutReader::LayoutReader(std::string file, std::vector<std::string>& warnings)
    : _file(std::move(file))
    , _warnings(warnings)
{
}

void LayoutReader::Fail(const std::string& path, const std::string& what) const
{
    throw CityLayoutError(_file + ": " + (path.empty() ? std::string("top level") : path) + ": " + what);
}

void LayoutReader::RequireObject(const Entry& entry, std::initializer_list<const char*> known)
{
    // Has to come before the loop: key() on an iterator throws the library's own exception when
    // the value is not an object.
    if (!entry->is_object())
        Fail(entry.path, "needs an object, not " + TypeName(*entry));
    std::string unknown;
    int count = 0;
    for (auto it = entry->begin(); it != entry->end(); ++it) {
        bool found = false;
        for (const char* name : known)
            found = found || it.key() == name;
        if (!found) {
            // For a box, whose known keys are center and size, extra keys colour and sise end up
            // as "unknown keys 'colour', 'sise' ignored".
            unknown += (count == 0 ? "" : ", ") + Quoted(it.key());
            ++count;
        }
    }
    if (count > 0) {
        const std::string line = _file + ": " + (entry.path.empty() ? std::string("top level") : entry.path)
            + ": unknown key" + (count == 1 ? " " : "s ") + unknown + " ignored";
        Kiln::Log::Warning(line);
        _warnings.push_back(line);
    }
}

LayoutReader::Entry LayoutReader::Child(const Entry& object, const char* key) const
{
    // find returns end() for a value that is not an object, so without an earlier RequireObject a
    // wrong type would be reported as a missing key.
    const auto it = object->find(key);
    if (it == object->end())
        Fail(object.path, "missing key " + Quoted(key));
    return { &*it, Join(object.path, key) };
}

std::optional<LayoutReader::Entry> LayoutReader::Optional(const Entry& object, const char* key) const
{
    // A key whose value is null counts as present: "turn": null gets as far as Number and fails
    // there instead of taking the default.
    const auto it = object->find(key);
    if (it == object->end())
        return std::nullopt;
    return Entry { &*it, Join(object.path, key) };
}

std::vector<LayoutReader::Entry> LayoutReader::List(const Entry& entry, bool atLeastOne, std::size_t most) const
{
    if (!entry->is_array())
        Fail(entry.path, "needs a list, not " + TypeName(*entry));
    if (atLeastOne && entry->empty())
        Fail(entry.path, "needs at least one entry");
    // Tested before any entry is built, so an oversized list costs no path strings.
    if (entry->size() > most)
        Fail(entry.path,
            "holds " + std::to_string(entry->size()) + " entries; a layout may hold at most " + std::to_string(most));
    std::vector<Entry> items;
    items.reserve(entry->size());
    for (std::size_t i = 0; i < entry->size(); ++i)
        items.push_back({ &(*entry)[i], entry.path + "[" + std::to_string(i) + "]" });
    return items;
}

float LayoutReader::Number(const Entry& entry) const
{
    if (!entry->is_number())
        Fail(entry.path, "needs a number, not " + TypeName(*entry));
    const double value = entry->get<double>();
    // JSON has no NaN or infinity, but 1e999 reads as infinity and 1e39 does not fit a float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Fail(entry.path, "needs a finite number");
    return static_cast<float>(value);
}

float LayoutReader::Positive(const Entry& entry) const
{
    // The test runs on the narrowed float, so a tiny value such as 1e-50, which becomes 0 as a
    // float, is refused too.
    const float value = Number(entry);
    if (!(value > 0.0f))
        Fail(entry.path, "needs a number above 0, not " + NumberText(value));
    return value;
}

std::int32_t LayoutReader::Integer(const Entry& entry, std::int32_t minimum) const
{
    // True for signed and unsigned values alike, but not for 3.0, which the library stores as a
    // floating-point number.
    if (!entry->is_number_integer())
        Fail(entry.path, "needs a whole number, not " + TypeName(*entry));
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    if (entry->is_number_unsigned()) {
        const std::uint64_t u = entry->get<std::uint64_t>();
        // An unsigned value may not fit std::int64_t: 18446744073709551615 would turn into -1 and
        // be reported as too small. Anything above Largest becomes 2147483648 instead, which
        // passes the minimum and fails the upper check below.
        value = u > static_cast<std::uint64_t>(Largest) ? Largest + 1 : static_cast<std::int64_t>(u);
    } else {
        value = entry->get<std::int64_t>();
    }
    if (value < minimum)
        Fail(entry.path,
            "needs a whole number of at least " + std::to_string(minimum) + ", not " + std::to_string(value));
    if (value > Largest)
        Fail(entry.path, "is too large (at most " + std::to_string(Largest) + ")");
    return static_cast<std::int32_t>(value);
}

std::string LayoutReader::Text(const Entry& entry) const
{
    if (!entry->is_string())
        Fail(entry.path, "needs a string, not " + TypeName(*entry));
    // The text is returned as it stands in the file, so it needs Quoted or Printable before it
    // goes into a message.
    return entry->get<std::string>();
}

Kiln::Vector3 LayoutReader::GroundPoint(const Entry& entry) const
{
    const std::vector<float> v = Numbers(entry, 2, "[x, z]");
    // The second number is z, not y: [3, 7] becomes (3, 0, 7). Only finiteness is checked here;
    // LayoutValidator compares points with the ground.
    return { v[0], 0.0f, v[1] };
}

Kiln::Vector3 LayoutReader::Point(const Entry& entry) const
{
    const std::vector<float> v = Numbers(entry, 3, "[x, y, z]");
    if (std::fabs(v[1]) > LayoutLimits::Height)
        Fail(entry.path + "[1]",
            "needs a height from " + NumberText(-LayoutLimits::Height) + " to " + NumberText(LayoutLimits::Height)
                + " m (the most a layout may hold), not " + NumberText(v[1]));
    return { v[0], v[1], v[2] };
}

Kiln::Vector2 LayoutReader::Size2(const Entry& entry) const
{
    const std::vector<float> v = Numbers(entry, 2, "[x, z]");
    // All components are tested for being above 0 before any is held against the maximum, so
    // [5000000, -1] is reported for its second number whatever the limit.
    RequirePositive(entry, v);
    for (std::size_t i = 0; i < v.size(); ++i)
        RequireAtMost(entry, i, v[i], LayoutLimits::Size, false);
    // The z size travels in the Vector2's y, so users of the result must read y as the extent
    // along z.
    return { v[0], v[1] };
}

Kiln::Vector3 LayoutReader::Size3(const Entry& entry) const
{
    const std::vector<float> v = Numbers(entry, 3, "[x, y, z]");
    RequirePositive(entry, v);
    for (std::size_t i = 0; i < v.size(); ++i)
        RequireAtMost(entry, i, v[i], i == 1 ? LayoutLimits::Height : LayoutLimits::Size, i == 1);
    return { v[0], v[1], v[2] };
}

Kiln::Color LayoutReader::Color(const Entry& entry) const
{
    if (!entry->is_array() || (entry->size() != 3 && entry->size() != 4))
        Fail(entry.path, "needs [r, g, b] or [r, g, b, a], not " + Describe(*entry));
    // The length was settled above, so the count always matches here and the shape text is never
    // shown.
    const std::vector<float> v = Numbers(entry, entry->size(), "[r, g, b]");
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] < 0.0f || v[i] > 1.0f)
            Fail(entry.path + "[" + std::to_string(i) + "]",
                "needs a colour channel from 0 to 1, not " + NumberText(v[i]));
    return { v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f };
}

LayoutBox LayoutReader::Box(const Entry& entry)
{
    RequireObject(entry, { "center", "size" });
    // Braces evaluate left to right, so a bad center is reported before a bad size.
    return { Point(Child(entry, "center")), Size3(Child(entry, "size")) };
}

float LayoutReader::Turn(const Entry& object)
{
    // The caller must list "turn" among the known keys it gives RequireObject, or the value is
    // used and also warned about as ignored. Any finite angle is accepted, 720 included.
    const std::optional<Entry> turn = Optional(object, "turn");
    return turn ? Number(*turn) : 0.0f;
}

std::string LayoutReader::Join(const std::string& path, const char* key)
{
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string LayoutReader::Describe(const Json& value)
{
    if (value.is_array())
        return "a list of " + std::to_string(value.size());
    return TypeName(value);
}

std::vector<float> LayoutReader::Numbers(const Entry& entry, std::size_t count, const char* shape) const
{
    if (!entry->is_array() || entry->size() != count)
        Fail(entry.path, std::string("needs ") + shape + ", not " + Describe(*entry));
    std::vector<float> values;
    // Each number is read under its own indexed path, so a string in second place of
    // spawnPoints[4] is reported at spawnPoints[4][1], not at the whole list.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(Number({ &(*entry)[i], entry.path + "[" + std::to_string(i) + "]" }));
    return values;
}

void LayoutReader::RequireAtMost(const Entry& entry, std::size_t index, float value, float most, bool height) const
{
    // A value equal to the limit passes; `height` changes only the wording, the caller picks the
    // limit.
    if (value > most)
        Fail(entry.path + "[" + std::to_string(index) + "]",
            std::string(height ? "needs a height of at most " : "needs a size of at most ") + NumberText(most)
                + " m (the " + (height ? "tallest" : "largest") + " a layout may hold), not " + NumberText(value));
}

void LayoutReader::RequirePositive(const Entry& entry, const std::vector<float>& values) const
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!(values[i] > 0.0f))
            Fail(entry.path + "[" + std::to_string(i) + "]", "needs a size above 0, not " + NumberText(values[i]));
}

} // namespace Orv::Wardhopper
