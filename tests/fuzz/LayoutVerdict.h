#pragma once
// LayoutVerdict: what the loader made of one input, judged against its promises. A layout either
// loads, and then holds everything the game relies on (every index in range, every number finite,
// sizes above 0, spawn amounts covered by spawn points), or is refused with a CityLayoutError
// whose message is one printable line "FILE: ENTRY: what is wrong", ENTRY being "top level", a
// JSON path (districts[2].spawnPoints[4]), or "not valid JSON" with the line and column. Anything
// else (another exception, a message that names no entry or breaks the line) is a fault.
#include <string>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper::Fuzz {

struct LayoutVerdict {
    enum class Outcome { Loaded, Refused, Fault };

    Outcome outcome = Outcome::Fault;
    // The loader's message when refused; what is wrong when a fault.
    std::string detail;

    bool IsFault() const { return outcome == Outcome::Fault; }
};

// The name the judged inputs are parsed under; every message must start with it.
inline constexpr std::string_view JudgedFile = "fuzz.json";

LayoutVerdict JudgeLayout(std::string_view text);

// What is wrong with a refusal message (empty when it keeps the promise).
std::string MessageFault(std::string_view message);

// The message with its numbers and quoted words taken out: the same check failing on other values
// gives the same shape, so a new shape means the input reached a check not reached before.
std::string MessageShape(std::string_view message);

} // namespace Orv::Wardhopper::Fuzz
