#pragma once
#include "scene/Component.h"

namespace Orv::Wardhopper {

// Marks a place in a district where a patient may be laid; the district spawner collects these
// among its children. No behaviour of its own.
class PatientSpawnPoint : public Kiln::Component { };

} // namespace Orv::Wardhopper
