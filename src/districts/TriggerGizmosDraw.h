#pragma once
// TriggerGizmosDraw: a layout aid naming where a district's spawn volume, entrance and exit
// stand, for tools that draw them. It draws nothing in the game.
#include "scene/Component.h"

namespace Kiln {
class Transform;
}

namespace Orv::Wardhopper {

class TriggerGizmosDraw : public Kiln::Component {
public:
    Kiln::Transform* SpawnPoint() const { return _spawnPoint; }
    void SetSpawnPoint(Kiln::Transform* point) { _spawnPoint = point; }
    Kiln::Transform* DistrictEnterPoint() const { return _districtEnterPoint; }
    void SetDistrictEnterPoint(Kiln::Transform* point) { _districtEnterPoint = point; }
    Kiln::Transform* DespawnPoint() const { return _despawnPoint; }
    void SetDespawnPoint(Kiln::Transform* point) { _despawnPoint = point; }

    // The game draws no gizmos.
    void OnDrawGizmos() const { }

private:
    Kiln::Transform* _spawnPoint = nullptr;
    Kiln::Transform* _districtEnterPoint = nullptr;
    Kiln::Transform* _despawnPoint = nullptr;
};

} // namespace Orv::Wardhopper
