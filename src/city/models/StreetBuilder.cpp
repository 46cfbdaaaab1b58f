#include "city/models/StreetBuilder.h"

#include "city/models/MeshPiece.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orv::Wardhopper {
namespace {

void BuildGround(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& ground = scene.CreateObject("Ground", &root);
    ground.Transform().SetLocalScale({ layout.ground.size.x, 1.0f, layout.ground.size.y });
    ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, tuning.groundColor).SetCastShadows(false);
    // The collider's size and centre are scaled with the object: a slab whose top is at y = 0.
    auto& slab = ground.AddComponent<Kiln::BoxCollider>();
    slab.SetSize({ 1.0f, tuning.groundThickness, 1.0f });
    slab.SetCenter({ 0.0f, -tuning.groundThickness * 0.5f, 0.0f });
}

// A child of an object scaled to `size`, placed and sized in metres of the object's own axes.
Kiln::GameObject& Detail(Kiln::Scene& scene, Kiln::GameObject& parent, const char* name, Kiln::MeshKind mesh,
    const Kiln::Color& color, const Kiln::Vector3& at, const Kiln::Vector3& scale, const Kiln::Vector3& size)
{
    return MeshPiece(scene, name, parent, mesh, color, at / size, scale / size);
}

bool InsideRoad(const LayoutRoad& road, float x, float z)
{
    return std::abs(x - road.center.x) < road.size.x * 0.5f && std::abs(z - road.center.z) < road.size.y * 0.5f;
}

void BuildRoads(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& roads = scene.CreateObject("Roads", &root);
    for (std::size_t i = 0; i < layout.roads.size(); ++i) {
        const LayoutRoad& r = layout.roads[i];
        Kiln::GameObject& road = scene.CreateObject("Road " + std::to_string(i + 1), &roads);
        road.Transform().SetLocalPosition({ r.center.x, tuning.roadLift, r.center.z });
        road.Transform().SetLocalScale({ r.size.x, 1.0f, r.size.y });
        road.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, tuning.roadColor).SetCastShadows(false);

        // Children are in the road's scaled space: x and z as fractions of the road, y in metres.
        // The pavement lies under the road and reaches past both edges, so where roads cross the
        // other road covers it.
        const Kiln::Vector3 size { r.size.x, 1.0f, r.size.y };
        const float w = tuning.pavementWidth * 2.0f;
        Kiln::GameObject& pavement = scene.CreateObject("Pavement", &road);
        pavement.Transform().SetLocalPosition({ 0.0f, -tuning.roadLift * 0.5f, 0.0f });
        pavement.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, tuning.pavementColor)
            .SetMeshScale({ (r.size.x + w) / r.size.x, 1.0f, (r.size.y + w) / r.size.y });
        pavement.GetComponent<Kiln::MeshRenderer>()->SetCastShadows(false);

        // Dashes down the middle along the road's length, left out where another road crosses.
        const bool alongX = r.size.x >= r.size.y;
        const float length = alongX ? r.size.x : r.size.y;
        // A road longer than maxDashes periods spaces its dashes further apart.
        const int most = std::max(1, tuning.maxDashes);
        const float period = std::max(tuning.dashLength * 2.0f, length / static_cast<float>(most));
        const int dashes = std::min(most, static_cast<int>(length / period));
        for (int d = 0; d < dashes; ++d) {
            const float along
                = -length * 0.5f + period * (static_cast<float>(d) + 0.5f) + (length - period * dashes) * 0.5f;
            const float wx = r.center.x + (alongX ? along : 0.0f);
            const float wz = r.center.z + (alongX ? 0.0f : along);
            bool crossed = false;
            for (std::size_t j = 0; j < layout.roads.size(); ++j)
                crossed = crossed || (j != i && InsideRoad(layout.roads[j], wx, wz));
            if (crossed)
                continue;
            Kiln::GameObject& dash = scene.CreateObject("Marking", &road);
            dash.Transform().SetLocalPosition(
                Kiln::Vector3 { alongX ? along : 0.0f, tuning.roadLift * 0.5f, alongX ? 0.0f : along } / size);
            const Kiln::Vector3 dashSize { alongX ? tuning.dashLength : tuning.dashWidth, 1.0f,
                alongX ? tuning.dashWidth : tuning.dashLength };
            Kiln::MeshRenderer& mark
                = dash.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, tuning.markingColor);
            mark.SetMeshScale(dashSize / size);
            mark.SetCastShadows(false);
        }
    }
}

// Windows (and on the street side doors) along one face of a building scaled to `size`: the
// face at `sign` along z of the building, or along x when `onX`.
void Openings(Kiln::Scene& scene, Kiln::GameObject& building, const Kiln::Vector3& size, bool onX, float sign,
    bool doors, float firstFloor, const StreetTuning& tuning)
{
    const float length = onX ? size.z : size.x;
    const float face = (onX ? size.x : size.z) * 0.5f * sign + 0.03f * sign;
    // Counted in float first: a face too long or tall for the caps gets them, spread further apart.
    const auto capped = [](float count, int most) {
        return static_cast<int>(std::clamp(count, 1.0f, static_cast<float>(std::max(1, most))));
    };
    const int columns = capped(length / tuning.windowSpacing, tuning.maxWindowColumns);
    const float storeys = (size.y - firstFloor) / tuning.floorHeight + 0.35f;
    const int rows = capped(storeys, tuning.maxWindowRows);
    // A storey's height, or the face's height shared among the rows where they were capped.
    const float rowHeight = storeys >= static_cast<float>(rows) + 1.0f
        ? (size.y - firstFloor) / static_cast<float>(rows)
        : tuning.floorHeight;
    auto at = [&](float along, float y) {
        return onX ? Kiln::Vector3 { face, y, along } : Kiln::Vector3 { along, y, face };
    };
    auto flat = [&](float across, float height) {
        return onX ? Kiln::Vector3 { 0.06f, height, across } : Kiln::Vector3 { across, height, 0.06f };
    };
    const float bottom = -size.y * 0.5f;
    for (int c = 0; c < columns; ++c) {
        const float along = -length * 0.5f + length * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
        for (int row = 0; row < rows; ++row) {
            const float y = bottom + firstFloor + rowHeight * (static_cast<float>(row) + 0.55f);
            const bool door = doors && row == 0 && c % 2 == 0;
            if (door)
                Detail(scene, building, "Door", Kiln::MeshKind::Box, tuning.doorColor,
                    at(along, bottom + tuning.doorHeight * 0.5f), flat(1.0f, tuning.doorHeight), size);
            else if (y + 0.5f < size.y * 0.5f)
                Detail(scene, building, "Window", Kiln::MeshKind::Box, tuning.windowColor, at(along, y),
                    flat(1.0f, 0.9f), size);
        }
    }
}

// The look on top of a building's coloured box, by its shape: a garden wall gets a coping, a long
// row or a small house a gable roof (the small house a chimney too), any other a flat roof with a
// parapet and a shop awning over its door. Doors face the middle of the city, where the streets are.
void DressBuilding(Kiln::Scene& scene, Kiln::GameObject& building, const LayoutBuilding& b, std::size_t index,
    const StreetTuning& tuning)
{
    const Kiln::Vector3& size = b.size;
    if (size.y <= tuning.wallMaxHeight) {
        Detail(scene, building, "Coping", Kiln::MeshKind::Box, tuning.copingColor,
            { 0.0f, size.y * 0.5f + 0.06f, 0.0f }, { size.x + 0.12f, 0.12f, size.z + 0.12f }, size);
        return;
    }
    const Kiln::Color& roofColor = tuning.roofColors[index % tuning.roofColors.size()];
    const bool alongX = size.x >= size.z;
    const float longSide = alongX ? size.x : size.z;
    const float shortSide = alongX ? size.z : size.x;
    // The street side: the long face whose outward normal points most toward the city's middle.
    const Kiln::Quaternion turn = Kiln::Math::Euler(0.0f, b.turn, 0.0f);
    const Kiln::Vector3 toMiddle = glm::inverse(turn) * (-b.center);
    const float streetSign = (alongX ? toMiddle.z : toMiddle.x) >= 0.0f ? 1.0f : -1.0f;
    const bool flatRoof = longSide < shortSide * 2.5f && index % 2 == 1;

    Openings(scene, building, size, !alongX, streetSign, true, 0.0f, tuning);
    Openings(scene, building, size, !alongX, -streetSign, false, 0.0f, tuning);
    if (flatRoof) {
        Detail(scene, building, "Parapet", Kiln::MeshKind::Box, tuning.copingColor,
            { 0.0f, size.y * 0.5f + 0.12f, 0.0f }, { size.x + 0.1f, 0.24f, size.z + 0.1f }, size);
        Detail(scene, building, "RoofTop", Kiln::MeshKind::Box, roofColor, { 0.0f, size.y * 0.5f + 0.13f, 0.0f },
            { size.x - 0.4f, 0.24f, size.z - 0.4f }, size);
        // A striped awning over the street side: one wedge lying on its back as a slope.
        const Kiln::Vector3 awningAt = alongX
            ? Kiln::Vector3 { 0.0f, -size.y * 0.5f + tuning.doorHeight + 0.35f, streetSign * (size.z * 0.5f + 0.5f) }
            : Kiln::Vector3 { streetSign * (size.x * 0.5f + 0.5f), -size.y * 0.5f + tuning.doorHeight + 0.35f, 0.0f };
        const Kiln::Vector3 awning
            = alongX ? Kiln::Vector3 { size.x * 0.9f, 0.25f, 1.0f } : Kiln::Vector3 { 1.0f, 0.25f, size.z * 0.9f };
        Detail(scene, building, "Awning", Kiln::MeshKind::Box, roofColor, awningAt, awning, size);
        return;
    }
    // The wedge's ridge runs along its z: turned a quarter when the building is long in x.
    const float roofHeight = std::min(tuning.roofMaxHeight, shortSide * 0.45f);
    Kiln::GameObject& roof = scene.CreateObject("Roof", &building);
    roof.Transform().SetLocalPosition(Kiln::Vector3 { 0.0f, size.y * 0.5f + roofHeight * 0.5f, 0.0f } / size);
    const float overhang = tuning.roofOverhang * 2.0f;
    Kiln::MeshRenderer& roofMesh = roof.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Wedge, roofColor);
    if (alongX) {
        roofMesh.SetMeshRotation(Kiln::Math::Euler(0.0f, 90.0f, 0.0f));
        // Turned: the mesh's x lies along the building's z, its z along the building's x.
        roofMesh.SetMeshScale({ (size.z + overhang) / size.z, roofHeight / size.y, (size.x + overhang) / size.x });
    } else {
        roofMesh.SetMeshScale({ (size.x + overhang) / size.x, roofHeight / size.y, (size.z + overhang) / size.z });
    }
    if (index % 2 == 0) {
        const Kiln::Vector3 chimneyAt = alongX
            ? Kiln::Vector3 { size.x * 0.3f, size.y * 0.5f + roofHeight * 0.6f, 0.0f }
            : Kiln::Vector3 { 0.0f, size.y * 0.5f + roofHeight * 0.6f, size.z * 0.3f };
        Detail(scene, building, "Chimney", Kiln::MeshKind::Box, tuning.copingColor,
            chimneyAt + Kiln::Vector3 { alongX ? 0.0f : shortSide * 0.2f, 0.0f, alongX ? shortSide * 0.2f : 0.0f },
            { 0.5f, roofHeight * 0.9f, 0.5f }, size);
    }
}

void BuildBuildings(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& buildings = scene.CreateObject("Buildings", &root);
    for (std::size_t i = 0; i < layout.buildings.size(); ++i) {
        const LayoutBuilding& b = layout.buildings[i];
        Kiln::GameObject& building = scene.CreateObject(b.name, &buildings);
        building.Transform().SetLocalPosition({ b.center.x, b.size.y * 0.5f, b.center.z });
        building.Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, b.turn, 0.0f));
        // Unit box and unit collider, both scaled to the building.
        building.Transform().SetLocalScale(b.size);
        building.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, b.color);
        building.AddComponent<Kiln::BoxCollider>();
        DressBuilding(scene, building, b, i, tuning);
    }
}

void BuildTrees(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& trees = scene.CreateObject("Trees", &root);
    for (std::size_t i = 0; i < layout.trees.size(); ++i) {
        const Kiln::Vector3& at = layout.trees[i];
        Kiln::GameObject& tree = scene.CreateObject("Tree", &trees);
        tree.Transform().SetLocalPosition(at);
        // On the unscaled root, so the collider's size is in metres.
        auto& collider = tree.AddComponent<Kiln::CapsuleCollider>();
        collider.SetRadius(tuning.trunkRadius);
        collider.SetHeight(tuning.trunkHeight);
        collider.SetCenter({ 0.0f, tuning.trunkHeight * 0.5f, 0.0f });

        Kiln::GameObject& trunk = scene.CreateObject("Trunk", &tree);
        trunk.Transform().SetLocalPosition({ 0.0f, tuning.trunkHeight * 0.5f, 0.0f });
        trunk.Transform().SetLocalScale({ tuning.trunkRadius * 1.75f, tuning.trunkHeight, tuning.trunkRadius * 1.75f });
        trunk.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cylinder, tuning.trunkColor);
        // Two kinds, taking turns: a round leafy crown with a smaller tuft, and a fir of two cones.
        const float d = tuning.crownDiameter;
        Kiln::GameObject& crown = scene.CreateObject("Crown", &tree);
        if (i % 2 == 0) {
            crown.Transform().SetLocalPosition({ 0.0f, tuning.trunkHeight + d * 0.4f, 0.0f });
            crown.Transform().SetLocalScale(Kiln::Vector3 { d });
            crown.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, tuning.crownColor);
            Kiln::GameObject& tuft = scene.CreateObject("Tuft", &crown);
            tuft.Transform().SetLocalPosition({ 0.22f, 0.3f, -0.1f });
            tuft.Transform().SetLocalScale(Kiln::Vector3 { 0.55f });
            tuft.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, tuning.crownLightColor);
        } else {
            crown.Transform().SetLocalPosition({ 0.0f, tuning.trunkHeight + d * 0.45f, 0.0f });
            crown.Transform().SetLocalScale({ d * 1.05f, d * 1.1f, d * 1.05f });
            crown.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cone, tuning.firColor);
            Kiln::GameObject& top = scene.CreateObject("Top", &crown);
            top.Transform().SetLocalPosition({ 0.0f, 0.5f, 0.0f });
            top.Transform().SetLocalScale({ 0.7f, 0.75f, 0.7f });
            top.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cone, tuning.firColor);
        }
    }
}

void BuildEdgeWalls(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& walls = scene.CreateObject("Edge walls", &root);
    const float halfX = layout.ground.size.x * 0.5f;
    const float halfZ = layout.ground.size.y * 0.5f;
    const float t = tuning.wallThickness;
    const float y = tuning.wallHeight * 0.5f;
    // Each wall stands just outside the ground; the west and east ones run past the corners so
    // no gap is left there.
    struct Wall {
        const char* name;
        Kiln::Vector3 center;
        Kiln::Vector3 size;
    };
    const Wall sides[] = {
        { "West wall", { -halfX - t * 0.5f, y, 0.0f }, { t, tuning.wallHeight, 2.0f * (halfZ + t) } },
        { "East wall", { halfX + t * 0.5f, y, 0.0f }, { t, tuning.wallHeight, 2.0f * (halfZ + t) } },
        { "South wall", { 0.0f, y, -halfZ - t * 0.5f }, { 2.0f * halfX, tuning.wallHeight, t } },
        { "North wall", { 0.0f, y, halfZ + t * 0.5f }, { 2.0f * halfX, tuning.wallHeight, t } },
    };
    for (const Wall& side : sides) {
        Kiln::GameObject& wall = scene.CreateObject(side.name, &walls);
        wall.Transform().SetLocalPosition(side.center);
        wall.AddComponent<Kiln::BoxCollider>().SetSize(side.size);
    }
}

} // namespace

Kiln::GameObject& BuildStreet(
    Kiln::Scene& scene, Kiln::GameObject* parent, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& root = scene.CreateObject("Street", parent);
    BuildGround(scene, root, layout, tuning);
    BuildRoads(scene, root, layout, tuning);
    BuildBuildings(scene, root, layout, tuning);
    BuildTrees(scene, root, layout, tuning);
    BuildEdgeWalls(scene, root, layout, tuning);
    return root;
}

} // namespace Orv::Wardhopper
