#pragma once
// Builds the static part of the city from its layout: the ground, the roads, the buildings, the
// trees, and invisible walls around the edge of the ground. Everything here is static: buildings,
// trunks, walls and the ground carry solid colliders without a body, so walkers and the car
// stand on the ground and are stopped by what stands on it. The hospital, the ambulance, the
// districts and the paramedic are built by their own builders.
#include "city/layout/CityLayout.h"
#include "math/Math.h"

#include <array>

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
    Kiln::Color crownLightColor { 0.36f, 0.66f, 0.34f, 1.0f };
    Kiln::Color firColor { 0.18f, 0.45f, 0.30f, 1.0f };
    // Pavements along both sides of every road, and the dashed line down its middle, metres.
    Kiln::Color pavementColor { 0.74f, 0.73f, 0.70f, 1.0f };
    float pavementWidth = 1.2f;
    Kiln::Color markingColor { 0.95f, 0.95f, 0.90f, 1.0f };
    float dashLength = 1.6f;
    float dashWidth = 0.22f;
    // Buildings: no taller than this is a garden wall; storeys and window spacing, metres; roofs
    // take turns through the colours.
    float wallMaxHeight = 1.6f;
    float floorHeight = 2.6f;
    float windowSpacing = 2.4f;
    float doorHeight = 2.0f;
    float roofMaxHeight = 1.8f;
    float roofOverhang = 0.3f;
    // The most windows along and up one face, and dashes along one road: past them a long building
    // or road spaces them further apart, so what is built does not grow with its size.
    int maxWindowColumns = 16;
    int maxWindowRows = 8;
    int maxDashes = 128;
    Kiln::Color windowColor { 0.36f, 0.52f, 0.68f, 1.0f };
    Kiln::Color doorColor { 0.42f, 0.28f, 0.20f, 1.0f };
    Kiln::Color copingColor { 0.62f, 0.60f, 0.58f, 1.0f };
    std::array<Kiln::Color, 3> roofColors { Kiln::Color { 0.70f, 0.30f, 0.24f, 1.0f },
        Kiln::Color { 0.38f, 0.40f, 0.46f, 1.0f }, Kiln::Color { 0.80f, 0.48f, 0.28f, 1.0f } };
};

// The root ("Street") holds "Ground", "Roads", "Buildings", "Trees" and "Edge walls", each with
// its parts in layout order. Returns the root.
Kiln::GameObject& BuildStreet(
    Kiln::Scene& scene, Kiln::GameObject* parent, const CityLayout& layout, const StreetTuning& tuning = {});

} // namespace Orv::Wardhopper
