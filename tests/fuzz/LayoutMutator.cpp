#include "LayoutMutator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace Orv::Wardhopper::Fuzz {
namespace {

using Json = nlohmann::json;

// Kept documents are walked and written out recursively, so they must stay shallow; the deep ones
// come from byte mutations, fresh each time.
constexpr int MaxKeptDepth = 64;
constexpr std::size_t MaxKeptBytes = 64 * 1024;
constexpr std::size_t MaxPool = 256;

// A place in a document: the value, and where it hangs (no parent for the top level).
struct Slot {
    Json* node;
    Json* parent;
    std::string key; // when the parent is an object
    std::size_t index; // when the parent is a list
};

std::vector<Slot> SlotsOf(Json& document)
{
    std::vector<Slot> slots { { &document, nullptr, {}, 0 } };
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Json& node = *slots[i].node;
        if (node.is_object())
            for (auto it = node.begin(); it != node.end(); ++it)
                slots.push_back({ &it.value(), &node, it.key(), 0 });
        else if (node.is_array())
            for (std::size_t k = 0; k < node.size(); ++k)
                slots.push_back({ &node[k], &node, {}, k });
    }
    return slots;
}

// Bracket depth outside strings: an upper bound on the parsed depth, read without recursion.
int DepthOf(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Texts that trip readers: syntax on its own, numbers JSON forbids or a double cannot hold,
// escapes that are not characters, bytes that are not UTF-8.
constexpr std::array<std::string_view, 34> Tokens { "{", "}", "[", "]", ",", ":", "\"", "\\", "1e999", "-1e999",
    "1e-999", "-", "0x10", "NaN", "Infinity", "-Infinity", "true", "null", "//x\n", "/*", "\"\\u0000\"", "\"\\ud800\"",
    "\"\\udc00\\ud800\"", "\xc3", "\xff\xfe", "00", "1.", ".5", "+1", "123456789012345678901234567890",
    "18446744073709551616", "-9223372036854775809", "\xef\xbb\xbf", "\0" };

constexpr std::array<std::string_view, 14> NumberTexts { "1e999", "-1e999", "1e-999", "3.5e38", "-3.5e38", "1e308",
    "4e-45", "-0", "2147483648", "-2147483649", "18446744073709551615", "18446744073709551616", "9223372036854775808",
    "0.000000000000000000000000000000000000000000001" };

} // namespace

LayoutMutator::LayoutMutator(std::uint64_t seed)
    : _state(seed ^ 0x9e3779b97f4a7c15ULL)
{
}

// splitmix64: small, fast, and the same on every standard library (the <random> distributions
// are not), so a seed means the same inputs everywhere.
std::uint64_t LayoutMutator::Random()
{
    std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void LayoutMutator::AddSeed(const std::string& text)
{
    Json document = Json::parse(text);
    Collect(document);
    _pool.insert(_pool.begin() + static_cast<std::ptrdiff_t>(_seeds), std::move(document));
    ++_seeds;
}

void LayoutMutator::Keep(const std::string& text)
{
    if (text.size() > MaxKeptBytes || DepthOf(text) > MaxKeptDepth)
        return;
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return;
    if (_pool.size() < MaxPool)
        _pool.push_back(std::move(document));
    else
        _pool[_seeds + Below(_pool.size() - _seeds)] = std::move(document);
}

void LayoutMutator::Collect(const Json& value)
{
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (std::find(_strings.begin(), _strings.end(), s) == _strings.end())
            _strings.push_back(s);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (std::find(_keys.begin(), _keys.end(), it.key()) == _keys.end())
                _keys.push_back(it.key());
            Collect(it.value());
        }
    } else if (value.is_array()) {
        for (const Json& item : value)
            Collect(item);
    }
}

Json LayoutMutator::EdgeNumber()
{
    switch (Below(26)) {
    case 0:
        return 0;
    case 1:
        return -0.0;
    case 2:
        return 1;
    case 3:
        return -1;
    case 4:
        return 2;
    case 5:
        return 0.5;
    case 6:
        return -0.5;
    case 7:
        return 1e-45; // below the smallest float: rounds to 0 or a denormal
    case 8:
        return 1e-300;
    case 9:
        return static_cast<double>(std::numeric_limits<float>::max());
    case 10:
        return 3.5e38; // just past float
    case 11:
        return -3.5e38;
    case 12:
        return 1e308;
    case 13:
        return -1e308;
    case 14:
        return std::numeric_limits<std::int32_t>::max();
    case 15:
        return static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    case 16:
        return std::numeric_limits<std::int32_t>::min();
    case 17:
        return static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min()) - 1;
    case 18:
        return std::numeric_limits<std::int64_t>::max();
    case 19:
        return std::numeric_limits<std::int64_t>::min();
    case 20:
        return std::numeric_limits<std::uint64_t>::max();
    case 21:
        return 360;
    case 22:
        return -720.5;
    case 23:
        return 1e20;
    case 24:
        return 30.0; // the size of half a shipped ground
    default:
        return static_cast<double>(static_cast<std::int64_t>(Below(200)) - 100) / 4.0;
    }
}

std::string LayoutMutator::EdgeString()
{
    switch (Below(10)) {
    case 0:
        return "";
    case 1:
        return " ";
    case 2:
        return "line\nbreak";
    case 3:
        return std::string("nul\0inside", 10);
    case 4:
        return "tab\there \x1b[31mred";
    case 5:
        return "S\xc3\xbc"
               "d \xe2\x86\x92 \xf0\x9f\x9a\x91"; // UTF-8 beyond ASCII
    case 6:
        return "it's \"quoted\"";
    case 7:
        return std::string(Below(5000) + 1, 'x');
    default:
        if (_strings.empty())
            return "x";
        return _strings[Below(_strings.size())];
    }
}

Json LayoutMutator::EdgeValue()
{
    switch (Below(12)) {
    case 0:
        return nullptr;
    case 1:
        return Chance(50);
    case 2:
        return Json::array();
    case 3:
        return Json::object();
    case 4:
        return EdgeString();
    case 5:
        return Json::array({ EdgeNumber() });
    case 6:
        return Json::array({ EdgeNumber(), EdgeNumber() });
    case 7:
        return Json::array({ EdgeNumber(), EdgeNumber(), EdgeNumber() });
    case 8:
        return Json::array({ EdgeNumber(), EdgeNumber(), EdgeNumber(), EdgeNumber() });
    case 9:
        return Json::object({ { "center", Json::array({ EdgeNumber(), EdgeNumber(), EdgeNumber() }) },
            { "size", Json::array({ EdgeNumber(), EdgeNumber(), EdgeNumber() }) } });
    default:
        return EdgeNumber();
    }
}

const Json& LayoutMutator::SomeNode()
{
    Json& document = _pool[Below(_pool.size())];
    const std::vector<Slot> slots = SlotsOf(document);
    return *slots[Below(slots.size())].node;
}

void LayoutMutator::MutateTree(Json& document)
{
    std::vector<Slot> slots = SlotsOf(document);
    Slot& slot = slots[Below(slots.size())];
    Json& node = *slot.node;
    switch (Below(12)) {
    case 0:
        node = EdgeValue();
        break;
    case 1: // a number nudged, scaled, flipped or turned from whole to fraction
        if (!node.is_number()) {
            node = EdgeNumber();
        } else {
            const double v = node.get<double>();
            switch (Below(6)) {
            case 0:
                node = -v;
                break;
            case 1:
                node = v * 1e10;
                break;
            case 2:
                node = v + 0.5;
                break;
            case 3: // a whole number one below; the cast is defined only well inside int64
                node = std::fabs(v) < 9e18 ? Json(static_cast<std::int64_t>(v) - 1) : Json(v - 1.0);
                break;
            case 4:
                node = v / 1e30;
                break;
            default:
                node = EdgeNumber();
                break;
            }
        }
        break;
    case 2: // lost from where it hangs
        if (!slot.parent)
            node = EdgeValue();
        else if (slot.parent->is_object())
            slot.parent->erase(slot.key);
        else
            slot.parent->erase(slot.index);
        break;
    case 3: // lists grow: an entry repeated, sometimes many times
        if (node.is_array() && !node.empty()) {
            const Json item = node[Below(node.size())];
            const std::size_t times = Chance(80) ? 1 + Below(3) : 1 + Below(300);
            for (std::size_t i = 0; i < times; ++i)
                node.push_back(item);
        } else if (slot.parent && slot.parent->is_array()) {
            // A copy first: the push may move the list's storage, and `node` lives in it.
            Json copy = node;
            slot.parent->push_back(std::move(copy));
        } else {
            node = Json::array({ node });
        }
        break;
    case 4:
        if (node.is_array())
            node = Json::array();
        else if (node.is_object())
            node = Json::object();
        else
            node = EdgeValue();
        break;
    case 5: // a key added: one the loader knows in the wrong place, or a typo
        if (node.is_object()) {
            std::string key = _keys.empty() || Chance(20) ? EdgeString() : _keys[Below(_keys.size())];
            node[key] = Chance(50) ? EdgeValue() : SomeNode();
        } else {
            node = EdgeValue();
        }
        break;
    case 6: // a key renamed: a letter changed, dropped, or the case flipped
        if (slot.parent && slot.parent->is_object() && !slot.key.empty()) {
            std::string key = slot.key;
            const std::size_t at = Below(key.size());
            switch (Below(3)) {
            case 0:
                key.erase(at, 1);
                break;
            case 1:
                key[at] = static_cast<char>('a' + Below(26));
                break;
            default:
                key[at] = static_cast<char>(key[at] ^ 0x20);
                break;
            }
            Json moved = std::move(node);
            slot.parent->erase(slot.key);
            (*slot.parent)[key] = std::move(moved);
        } else {
            node = EdgeValue();
        }
        break;
    case 7: // a subtree from anywhere in the pool: right shapes in the wrong places
        node = SomeNode();
        break;
    case 8: // wrapped in lists or objects
    {
        const std::size_t levels = Chance(80) ? 1 : 1 + Below(40);
        for (std::size_t i = 0; i < levels; ++i)
            node = Chance(50) ? Json::array({ std::move(node) }) : Json::object({ { "center", std::move(node) } });
        break;
    }
    case 9:
        if (node.is_string())
            node = EdgeString();
        else
            node = _strings.empty() ? Json(EdgeString()) : Json(_strings[Below(_strings.size())]);
        break;
    case 10: // a list's entries in another order, or a list unwrapped to its first entry
        if (node.is_array() && node.size() > 1 && Chance(60)) {
            for (std::size_t i = node.size() - 1; i > 0; --i)
                std::swap(node[i], node[Below(i + 1)]);
        } else if (node.is_array() && !node.empty()) {
            node = Json(node[0]);
        } else {
            node = EdgeValue();
        }
        break;
    default: // two entries trade places, across the document
    {
        Slot& other = slots[Below(slots.size())];
        if (other.node != slot.node && other.node != &document && slot.node != &document) {
            // Only leaves trade, so neither is inside the other.
            if (!node.is_structured() && !other.node->is_structured())
                std::swap(node, *other.node);
            else
                node = Json(*other.node);
        }
        break;
    }
    }
}

void LayoutMutator::MutateText(std::string& text)
{
    const std::size_t at = Below(text.size() + 1);
    switch (Below(9)) {
    case 0: // cut short, as a file half written
        text.resize(at);
        break;
    case 1:
        text.erase(at, 1 + Below(16));
        break;
    case 2:
        for (std::size_t i = 0, n = 1 + Below(4); i < n; ++i)
            text.insert(
                text.begin() + static_cast<std::ptrdiff_t>(Below(text.size() + 1)), static_cast<char>(Below(256)));
        break;
    case 3:
        if (!text.empty())
            text[Below(text.size())] = static_cast<char>(Below(256));
        break;
    case 4:
        text.insert(at, Tokens[Below(Tokens.size())]);
        break;
    case 5: // a piece copied elsewhere
    {
        const std::size_t from = Below(text.size() + 1);
        const std::string piece = text.substr(from, 1 + Below(200));
        text.insert(Below(text.size() + 1), piece);
        break;
    }
    case 6: // nesting far deeper than any layout: a recursive reader runs out of stack
    {
        const std::size_t depth = Chance(50) ? 1000 : 100000 + Below(100000);
        const char open = Chance(50) ? '[' : '{';
        std::string nest;
        if (open == '[')
            nest.assign(depth, '[');
        else
            for (std::size_t i = 0; i < depth; ++i)
                nest += "{\"a\":";
        text.insert(at, nest);
        break;
    }
    case 7: // a number's text swapped for one a float, a double or an int32 cannot hold
    {
        const std::size_t start = text.find_first_of("0123456789", at);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_not_of("0123456789.eE+-", start);
        if (end == std::string::npos)
            end = text.size();
        text.replace(start, end - start, NumberTexts[Below(NumberTexts.size())]);
        break;
    }
    default: // junk after the document, or a byte-order mark before it
        if (Chance(50))
            text += Tokens[Below(Tokens.size())];
        else
            text.insert(0, "\xef\xbb\xbf");
        break;
    }
}

std::string LayoutMutator::Next()
{
    // Kept inputs are mostly broken already and stop at their first error, so the seeds stay
    // the start of a good share of the inputs.
    Json document = _pool[Chance(40) ? Below(_seeds) : Below(_pool.size())];
    // Half the inputs change one thing only, so some still load and the checks of a usable
    // layout (and what follows a first error) are reached too.
    for (std::size_t i = 0, n = Chance(50) ? 1 : 2 + Below(3); i < n; ++i)
        MutateTree(document);
    // Strings the mutations made are UTF-8, so writing out cannot fail; replace keeps it so if a
    // seed held anything else.
    std::string text = document.dump(Chance(50) ? 2 : -1, ' ', false, Json::error_handler_t::replace);
    if (Chance(30))
        for (std::size_t i = 0, n = 1 + Below(3); i < n; ++i)
            MutateText(text);
    if (text.size() > MaxBytes)
        text.resize(MaxBytes);
    return text;
}

} // namespace Orv::Wardhopper::Fuzz
