#pragma once
// Builds the static part of the city from its layout: the ground, the roads, the buildings, the
// trees, and invisible walls around the edge of the ground. Everything here is static: buildings,
// trunks, walls and the ground carry solid colliders without a body, so walkers and the car
// stand on the ground and are stopped by what stands on it. The hospital, the ambulance, the
// districts and the paramedic are built by their own templates.
#include "city/CityLayout.h"
#include "math/Math.h"

namespace Kiln {
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

struct StreetTuning {
    Kiln::Color groundColor { 0.42f, 0.62f, 0.36f, 1.0f };
    Kiln::Color roadColor { 0.36f, 0.37f, 0.40f, 1.0f };
    Kiln::Color trunkColor { 0.50f, 0.34f, 0.22f, 1.0f };
    Kiln::Color crownColor { 0.26f, 0.55f, 0.30f, 1.0f };
    float groundThickness = 1.0f; // metres of solid ground under y = 0
    float roadLift = 0.01f; // metres above the ground, so roads draw over it
    float wallHeight = 4.0f; // metres; taller than anything that could climb
    float wallThickness = 1.0f; // metres, outside the ground's edge
    float trunkRadius = 0.2f; // metres, of the trunk's collider (the drawn trunk is a bit slimmer)
    float trunkHeight = 1.2f; // metres
    float crownDiameter = 1.8f; // metres; the crown has no collider
};

// The root ("Street") holds "Ground", "Roads", "Buildings", "Trees" and "Edge walls", each with
// its parts in layout order. Returns the root.
Kiln::GameObject& BuildStreet(
    Kiln::Scene& scene, Kiln::GameObject* parent, const CityLayout& layout, const StreetTuning& tuning = {});

} // namespace Orv::Wardhopper
