#pragma once
// Tests that load the real game scene play the city the game ships with.
#include "city/layout/CityLayoutSource.h"
#include "core/Context.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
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

// The shipped city with some of its tuning replaced (`tuning`: keys of the layout's "tuning"
// object), for a test whose arithmetic needs other numbers than the shipped economy's: a hospital
// that levels up at the tenth patient, say. Written to the temporary folder under the running
// test's name and `name`, so tests running side by side never share the file.
inline void UseShippedCityTuned(Kiln::Context& context, const nlohmann::json& tuning, const std::string& name)
{
    std::ifstream in(ShippedCityPath());
    nlohmann::json city = nlohmann::json::parse(in);
    for (auto it = tuning.begin(); it != tuning.end(); ++it)
        city["tuning"][it.key()] = it.value();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path
        = ::testing::TempDir() + (test ? std::string(test->test_suite_name()) + "." + test->name() + "-" : "") + name;
    std::ofstream(path) << city.dump(1);
    context.Get<CityLayoutSource>().path = path;
}

} // namespace Orv::Wardhopper::Testing
