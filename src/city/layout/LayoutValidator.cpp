/*
 * Tests points against the ground rectangle, centred on the origin, and against the turned boxes
 * of the buildings and the hospital. The constructor copies those boxes once, so the layout must
 * be filled before it runs and later changes to a building go unnoticed; the ground size is read
 * afresh on each call.
 */
#include "city/layout/LayoutValidator.h"

#include "city/layout/LayoutReader.h"

#include <cmath>
#include <cstddef>

namespace Orv::Wardhopper {

using LayoutText::NumberText;

bool LayoutValidator::Footprint::Contains(const Kiln::Vector3& point, float margin) const
{
    // Into the footprint's own axes: undo the turn (a positive turn takes +z toward +x).
    const float radians = -turn * Kiln::Math::Deg2Rad;
    const float dx = point.x - center.x;
    const float dz = point.z - center.z;
    // With size x 4, z 10 and turn 90, a point 4 m along +x gets localX 0 and localZ 4. That is
    // inside the half length of 5, though unturned it would miss the half width of 2.
    const float localX = dx * std::cos(radians) + dz * std::sin(radians);
    const float localZ = -dx * std::sin(radians) + dz * std::cos(radians);
    return std::fabs(localX) < size.x * 0.5f + margin && std::fabs(localZ) < size.z * 0.5f + margin;
}

LayoutValidator::LayoutValidator(const LayoutReader& reader, const CityLayout& layout)
    : _reader(reader)
    , _layout(layout)
{
    for (std::size_t i = 0; i < layout.buildings.size(); ++i) {
        const LayoutBuilding& b = layout.buildings[i];
        _footprints.push_back({ "buildings[" + std::to_string(i) + "]", b.center, b.size, b.turn });
    }
    _footprints.push_back({ "the hospital", layout.hospital.center, layout.hospital.size, layout.hospital.turn });
}

void LayoutValidator::OnGround(const std::string& path, const Kiln::Vector3& point, const char* where) const
{
    const float halfX = _layout.ground.size.x * 0.5f;
    // The ground's size is an [x, z] pair, so its y is the extent along z.
    const float halfZ = _layout.ground.size.y * 0.5f;
    // Written so that a NaN (a sum of huge offsets) lies outside as well.
    if (!(std::fabs(point.x) <= halfX && std::fabs(point.z) <= halfZ))
        _reader.Fail(path,
            std::string("lies outside the ground") + where + " (x and z within +-" + NumberText(halfX) + " and +-"
                + NumberText(halfZ) + ")");
}

void LayoutValidator::OnOpenGround(const std::string& path, const Kiln::Vector3& point) const
{
    OnGround(path, point);
    for (const Footprint& f : _footprints)
        if (f.Contains(point, FootprintClearance))
            _reader.Fail(path, "lies inside " + f.path + " (or within " + NumberText(FootprintClearance) + " m of it)");
}

} // namespace Orv::Wardhopper
