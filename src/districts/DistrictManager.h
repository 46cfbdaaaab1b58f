#pragma once
#include "scene/Component.h"

namespace Orv::Wardhopper {

// Marks the root of a district in the city. No behaviour of its own.
class DistrictManager : public Kiln::Component { };

} // namespace Orv::Wardhopper
