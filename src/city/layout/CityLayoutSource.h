#pragma once
// CityLayoutSource: which layout file the game scene plays, as the application resolved it
// (--city PATH, or the shipped assets/city.json). Process-wide, in the current Kiln::Context
// (`Context::Current().Get<CityLayoutSource>()`); tests set it in their own context.
#include <string>

namespace Orv::Wardhopper {

struct CityLayoutSource {
    std::string path; // empty until the application (or a test) sets it
};

} // namespace Orv::Wardhopper
