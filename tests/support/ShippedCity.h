#pragma once
// Tests that load the real game scene play the city the game ships with.
#include "city/layout/CityLayoutSource.h"
#include "core/Context.h"

#include <string>

namespace Orv::Wardhopper::Testing {

inline std::string ShippedCityPath()
{
    return std::string(WH_ASSET_DIR) + "/city.json";
}

inline void UseShippedCity(Kiln::Context& context)
{
    context.Get<CityLayoutSource>().path = ShippedCityPath();
}

} // namespace Orv::Wardhopper::Testing
