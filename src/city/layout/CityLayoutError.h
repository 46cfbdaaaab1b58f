#pragma once
// CityLayoutError: a city layout that cannot be played. what() is one line naming the file, the
// JSON path of the entry (districts[2].spawnPoints[4]) and what is wrong, ready to be printed as
// the reason the game stops.
#include <stdexcept>

namespace Orv::Wardhopper {

class CityLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Orv::Wardhopper
