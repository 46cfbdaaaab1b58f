/*
 * Turns a CityLayout into scene objects under one "Street" root. BuildStreet makes the root, then
 * runs five passes, each of which adds one named group or object and fills it from the layout,
 * with looks and dimensions from StreetTuning, except that buildings bring their own colour and
 * size. The passes share nothing but the root, so their order decides only the order of the root's
 * children. What ties them together is a convention: the ground is centred on the root's origin
 * with its top at y = 0, and roads, buildings and walls are placed against that plane.
 */
#include "city/StreetBuilder.h"

#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <string>

namespace Orv::Wardhopper {
namespace {

void BuildGround(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    // The ground's size is two-dimensional: its y is the extent along z. The object's y scale
    // stays 1, so the slab's thickness below remains in metres while its unit width and depth grow
    // to the ground's size.
    Kiln::GameObject& ground = scene.CreateObject("Ground", &root);
    ground.Transform().SetLocalScale({ layout.ground.size.x, 1.0f, layout.ground.size.y });
    ground.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, tuning.groundColor).SetCastShadows(false);
    // The collider's size and centre are scaled with the object: a slab whose top is at y = 0.
    auto& slab = ground.AddComponent<Kiln::BoxCollider>();
    slab.SetSize({ 1.0f, tuning.groundThickness, 1.0f });
    // Lowering the centre by half the thickness puts the top face at y = 0: a thickness of 1 spans
    // y from -1 to 0.
    slab.SetCenter({ 0.0f, -tuning.groundThickness * 0.5f, 0.0f });
}

void BuildRoads(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& roads = scene.CreateObject("Roads", &root);
    for (std::size_t i = 0; i < layout.roads.size(); ++i) {
        const LayoutRoad& r = layout.roads[i];
        // Roads get no collider, so whatever drives or walks over them rests on the ground slab,
        // roadLift below the drawn surface. The height comes from the tuning; the y of the
        // layout's centre is not used.
        Kiln::GameObject& road = scene.CreateObject("Road " + std::to_string(i + 1), &roads);
        road.Transform().SetLocalPosition({ r.center.x, tuning.roadLift, r.center.z });
        road.Transform().SetLocalScale({ r.size.x, 1.0f, r.size.y });
        road.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Plane, tuning.roadColor).SetCastShadows(false);
    }
}

void BuildBuildings(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout)
{
    Kiln::GameObject& buildings = scene.CreateObject("Buildings", &root);
    for (const LayoutBuilding& b : layout.buildings) {
        Kiln::GameObject& building = scene.CreateObject(b.name, &buildings);
        // Only x and z of the layout's centre count. Lifting the box by half its height stands it
        // on the ground: a building 10 high is centred at y = 5.
        building.Transform().SetLocalPosition({ b.center.x, b.size.y * 0.5f, b.center.z });
        // The turn is about the vertical axis, and the size applies along the building's own axes,
        // before the turn.
        building.Transform().SetLocalRotation(Kiln::Math::Euler(0.0f, b.turn, 0.0f));
        // Unit box and unit collider, both scaled to the building.
        building.Transform().SetLocalScale(b.size);
        building.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Box, b.color);
        building.AddComponent<Kiln::BoxCollider>();
    }
}

void BuildTrees(Kiln::Scene& scene, Kiln::GameObject& root, const CityLayout& layout, const StreetTuning& tuning)
{
    Kiln::GameObject& trees = scene.CreateObject("Trees", &root);
    for (const Kiln::Vector3& at : layout.trees) {
        Kiln::GameObject& tree = scene.CreateObject("Tree", &trees);
        // Unlike buildings, a tree keeps the y of its layout point, which is the foot of the
        // trunk.
        tree.Transform().SetLocalPosition(at);
        // On the unscaled root, so the collider's size is in metres.
        auto& collider = tree.AddComponent<Kiln::CapsuleCollider>();
        collider.SetRadius(tuning.trunkRadius);
        collider.SetHeight(tuning.trunkHeight);
        collider.SetCenter({ 0.0f, tuning.trunkHeight * 0.5f, 0.0f });

        Kiln::GameObject& trunk = scene.CreateObject("Trunk", &tree);
        trunk.Transform().SetLocalPosition({ 0.0f, tuning.trunkHeight * 0.5f, 0.0f });
        // The drawn trunk's width is 1.75 radii, against the collider's 2: with a radius of 0.2
        // that is 0.35 inside 0.4.
        trunk.Transform().SetLocalScale({ tuning.trunkRadius * 1.75f, tuning.trunkHeight, tuning.trunkRadius * 1.75f });
        trunk.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Cylinder, tuning.trunkColor);
        Kiln::GameObject& crown = scene.CreateObject("Crown", &tree);
        // The offset is less than the crown's radius, so the crown sinks over the trunk's top and
        // leaves no gap. With the default tuning its centre is at 1.2 + 0.72 = 1.92 and its bottom
        // at 1.02, below the trunk's top at 1.2.
        crown.Transform().SetLocalPosition({ 0.0f, tuning.trunkHeight + tuning.crownDiameter * 0.4f, 0.0f });
        crown.Transform().SetLocalScale(Kiln::Vector3 { tuning.crownDiameter });
        crown.AddComponent<Kiln::MeshRenderer>(Kiln::MeshKind::Sphere, tuning.crownColor);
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
    // For a ground 100 wide and walls 1 thick, the west wall is centred at x = -50.5 and its inner
    // face lies on the ground's edge at -50. The south and north walls span just the ground's
    // width and end against the side walls.
    const Wall sides[] = {
        { "West wall", { -halfX - t * 0.5f, y, 0.0f }, { t, tuning.wallHeight, 2.0f * (halfZ + t) } },
        { "East wall", { halfX + t * 0.5f, y, 0.0f }, { t, tuning.wallHeight, 2.0f * (halfZ + t) } },
        { "South wall", { 0.0f, y, -halfZ - t * 0.5f }, { 2.0f * halfX, tuning.wallHeight, t } },
        { "North wall", { 0.0f, y, halfZ + t * 0.5f }, { 2.0f * halfX, tuning.wallHeight, t } },
    };
    for (const Wall& side : sides) {
        Kiln::GameObject& wall = scene.CreateObject(side.name, &walls);
        wall.Transform().SetLocalPosition(side.center);
        // The object is left unscaled, so the size is in metres, and without a renderer the wall
        // stays invisible.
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
    BuildBuildings(scene, root, layout);
    BuildTrees(scene, root, layout, tuning);
    BuildEdgeWalls(scene, root, layout, tuning);
    return root;
}

} // namespace Orv::Wardhopper
