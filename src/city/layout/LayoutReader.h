#pragma once
// LayoutReader: reads the JSON of a city layout entry by entry, each entry carrying its JSON path
// (districts[2].spawnPoints[4]) so that whatever is wrong with it is reported where it sits.
//
// - An entry that is missing, of the wrong type, not finite or out of range throws a
//   CityLayoutError whose one line reads "FILE: PATH: what is wrong" (Fail).
// - Keys an object holds beyond the ones its reader knows are ignored with one warning per object,
//   logged through Kiln::Log and appended to the warnings the reader was given.
// What a layout holds, and the order it is read and checked in, is the loader's
// (city/layout/CityLayoutLoader.h); this knows only how one value is read.
#include "city/layout/CityLayout.h"
#include "math/Math.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper {

// The words of the layout's one-line messages.
namespace LayoutText {

// A JSON value's type as a designer would say it ("a list", "a whole number").
std::string TypeName(const nlohmann::json& value);

// Text from the file made safe for a one-line message: control characters and bytes that are not
// UTF-8 are written as escapes (\n, \x1B), so a name or a broken byte can neither break the line,
// drive the terminal, nor make the message unprintable (Kiln::PrintableText).
std::string Printable(std::string_view text);

// Printable text in single quotes.
std::string Quoted(std::string_view text);

// A number as a designer wrote it: 3, 0.5, -1 (no trailing zeros).
std::string NumberText(float value);

} // namespace LayoutText

class LayoutReader {
public:
    using Json = nlohmann::json;

    // One value of the document and where it sits, for messages.
    struct Entry {
        const Json* value;
        std::string path; // "" for the top level

        const Json& operator*() const { return *value; }
        const Json* operator->() const { return value; }
    };

    // `file` is the name the messages give; warnings are appended to `warnings`, which must
    // outlive the reader.
    LayoutReader(std::string file, std::vector<std::string>& warnings);

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const;

    // Checks that the entry is an object, and warns once about the keys it holds that are not in
    // `known`.
    void RequireObject(const Entry& entry, std::initializer_list<const char*> known);

    // The object's value at `key`; a missing key is an error.
    Entry Child(const Entry& object, const char* key) const;
    // The object's value at `key`, if it has one.
    std::optional<Entry> Optional(const Entry& object, const char* key) const;
    // The entry as a list of at most `most` entries; with `atLeastOne`, an empty list is an error.
    std::vector<Entry> List(const Entry& entry, bool atLeastOne, std::size_t most) const;

    // A finite number that fits a float.
    float Number(const Entry& entry) const;
    // A number above 0.
    float Positive(const Entry& entry) const;
    // A whole number from `minimum` up to the largest 32-bit one.
    std::int32_t Integer(const Entry& entry, std::int32_t minimum) const;
    std::string Text(const Entry& entry) const;
    // [x, z] on the ground, held with y = 0.
    Kiln::Vector3 GroundPoint(const Entry& entry) const;
    // [x, y, z], y within LayoutLimits::Height of the ground.
    Kiln::Vector3 Point(const Entry& entry) const;
    // [x, z] and [x, y, z] sizes, every one above 0 and at most LayoutLimits::Size (x and z) or
    // LayoutLimits::Height (y).
    Kiln::Vector2 Size2(const Entry& entry) const;
    Kiln::Vector3 Size3(const Entry& entry) const;
    // [r, g, b] or [r, g, b, a], each channel from 0 to 1; alpha 1 when not given.
    Kiln::Color Color(const Entry& entry) const;
    // An object of "center" [x, y, z] and "size" [x, y, z].
    LayoutBox Box(const Entry& entry);
    // The object's optional "turn" in degrees about y; 0 when not given.
    float Turn(const Entry& object);

private:
    static std::string Join(const std::string& path, const char* key);
    static std::string Describe(const Json& value);
    std::vector<float> Numbers(const Entry& entry, std::size_t count, const char* shape) const;
    void RequirePositive(const Entry& entry, const std::vector<float>& values) const;
    void RequireAtMost(const Entry& entry, std::size_t index, float value, float most, bool height) const;

    std::string _file;
    std::vector<std::string>& _warnings;
};

} // namespace Orv::Wardhopper
