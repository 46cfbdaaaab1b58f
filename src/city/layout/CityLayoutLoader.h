#pragma once
// Reads a city layout (see city/layout/CityLayout.h for what it holds) once, and checks all of it
// before anything is built from it.
//
// - A file that is missing, unreadable or not JSON, and any entry that is missing, of the wrong
//   type, not finite, out of range, or refers to something that does not exist, throws a
//   CityLayoutError whose one line reads "FILE: PATH: what is wrong", PATH being the JSON path of
//   the entry (districts[2].spawnPoints[4]). The first such error is reported.
// - Keys the loader does not know are ignored with one warning per entry that names the entry and
//   the keys (designers make typos): logged through Kiln::Log and also appended to `warnings`
//   when given.
#include "city/layout/CityLayout.h"
#include "city/layout/CityLayoutError.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper {

CityLayout LoadCityLayout(const std::string& path, std::vector<std::string>* warnings = nullptr);

// The same from text already in memory; `file` is the name the messages give.
CityLayout ParseCityLayout(
    std::string_view text, const std::string& file, std::vector<std::string>* warnings = nullptr);

} // namespace Orv::Wardhopper
