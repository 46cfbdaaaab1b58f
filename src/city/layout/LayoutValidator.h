#pragma once
// LayoutValidator: where the things of a layout stand, checked once every entry has been read.
// A point must lie on the ground; a spawn point, a tree or a start must also stand clear of every
// building and the hospital. The first point that does not throws the reader's CityLayoutError,
// naming the entry at `path`.
#include "city/layout/CityLayout.h"
#include "math/Math.h"

#include <string>
#include <vector>

namespace Orv::Wardhopper {

class LayoutReader;

class LayoutValidator {
public:
    // Spawn points and starts closer than this to a building's footprint count as inside it: a
    // patient or walker placed there would stand in the wall.
    static constexpr float FootprintClearance = 0.5f; // metres

    // Both must outlive the validator.
    LayoutValidator(const LayoutReader& reader, const CityLayout& layout);

    // `where` follows "lies outside the ground" in the message, for a point placed from another
    // (" where the ambulance starts").
    void OnGround(const std::string& path, const Kiln::Vector3& point, const char* where = "") const;
    // On the ground and clear of every building and the hospital.
    void OnOpenGround(const std::string& path, const Kiln::Vector3& point) const;

private:
    // A footprint on the ground: a box standing at `center`, turned by `turn` degrees about y.
    struct Footprint {
        std::string path;
        Kiln::Vector3 center;
        Kiln::Vector3 size;
        float turn;

        // Whether the ground point lies inside the footprint grown by `margin` on every side.
        bool Contains(const Kiln::Vector3& point, float margin) const;
    };

    const LayoutReader& _reader;
    const CityLayout& _layout;
    std::vector<Footprint> _footprints;
};

} // namespace Orv::Wardhopper
