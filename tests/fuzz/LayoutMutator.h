#pragma once
// LayoutMutator: makes broken city layouts from good ones, for the loader's fuzz test. Seeded and
// deterministic: the same seeds and the same number give the same inputs in the same order, so a
// finding is reproduced by its seed and input number alone.
//
// Most inputs are a seed document changed as JSON (a value swapped for an edge value, a key lost,
// renamed or added, a list emptied or grown, a subtree copied from elsewhere, a scalar wrapped in
// lists), then written out; some are then changed as bytes (cut short, bytes flipped, syntax
// tokens and odd number texts put in, thousands of open brackets). Inputs that reach a message the
// run has not seen before are kept and mutated further, so the run walks deeper into the loader
// than one change from a seed would.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Wardhopper::Fuzz {

class LayoutMutator {
public:
    // Inputs never grow past this; the loader reads whole files, and a megabyte is already far
    // beyond any layout.
    static constexpr std::size_t MaxBytes = 1 << 20;

    explicit LayoutMutator(std::uint64_t seed);

    // A good layout to start from. Its keys and strings become the words mutations use. Throws
    // nlohmann::json::parse_error when the text is not JSON.
    void AddSeed(const std::string& text);
    // Keeps an input that showed something new, when it is still JSON (bytes-only wrecks are not
    // worth mutating further).
    void Keep(const std::string& text);

    std::string Next();

    std::size_t PoolSize() const { return _pool.size(); }

private:
    using Json = nlohmann::json;

    std::uint64_t Random();
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Random() % n); }
    bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }

    Json EdgeValue();
    Json EdgeNumber();
    std::string EdgeString();
    const Json& SomeNode();
    void MutateTree(Json& document);
    void MutateText(std::string& text);
    void Collect(const Json& value);

    std::uint64_t _state;
    std::vector<Json> _pool;
    std::size_t _seeds = 0;
    std::vector<std::string> _keys;
    std::vector<std::string> _strings;
};

} // namespace Orv::Wardhopper::Fuzz
