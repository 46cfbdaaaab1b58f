// The street builder: what it makes, and that its colliders stop a walker through real physics
// steps (a walker pushed into a building, a trunk or the edge of the world stops at it).
#include "city/models/StreetBuilder.h"

#include "city/layout/CityLayoutLoader.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Rigidbody.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Orv::Wardhopper {
namespace {

// Ground 40 x 40; "Block" spans x 8..12, z -3..3; a 4 x 4 building at (-10, 8) turned 30 degrees;
// a tree at (4, -8).
const char* const StreetLayout = R"({
  "ground": { "size": [40, 40] },
  "roads": [ { "center": [0, 0], "size": [6, 40] }, { "center": [0, 5], "size": [40, 4] } ],
  "buildings": [
    { "name": "Block", "center": [10, 0], "size": [4, 3, 6], "color": [0.5, 0.4, 0.3] },
    { "name": "Turned", "center": [-10, 8], "size": [4, 3, 4], "turn": 30 }
  ],
  "trees": [ [4, -8] ],
  "hospital": { "center": [0, 16], "size": [8, 5, 6], "receivingPoint": [0, 0, 12.8], "patientPathPoint": [1, 0, 11] },
  "ambulance": {
    "position": [1.5, -10], "receiveZone": { "center": [0, 1, -3], "size": [2.4, 2, 1.6] },
    "exitPoint": [-2, 0, 0.5], "district": "A"
  },
  "paramedic": { "position": [-1.5, -12] },
  "districts": [ {
    "name": "A", "kind": "CommonPatient", "spawnAmount": 1, "spawnPoints": [[14, -12]],
    "entrance": { "center": [5, 1, -10], "size": [1.5, 2, 6] },
    "spawnVolume": { "center": [7, 1, -10], "size": [1.5, 2, 6] },
    "exit": { "center": [3.8, 1, -10], "size": [0.8, 2, 6] }
  } ]
})";

// Walks its body along `direction` at `speed` m/s, one MovePosition per physics step, the way the
// paramedic's movement does.
class Walker : public Kiln::Component {
public:
    Kiln::Vector3 direction { 0.0f };
    float speed = 5.0f;
    Kiln::Rigidbody* body = nullptr;

    void FixedUpdate() override
    {
        body->MovePosition(body->Position() + direction * speed * Engine().Time().DeltaTime());
    }
};

class StreetBuilderTest : public Kiln::Testing::EngineFixture {
protected:
    StreetBuilderTest()
        : layout(ParseCityLayout(StreetLayout, "street.json"))
        , street(BuildStreet(*scene, nullptr, layout))
    {
    }

    static constexpr float Radius = 0.4f; // the paramedic's capsule

    // A paramedic-sized capsule standing at `feet`, walking along `direction`.
    Walker& WalkerAt(const Kiln::Vector3& feet, const Kiln::Vector3& direction)
    {
        Kiln::GameObject& o = Make("walker");
        o.Transform().SetPosition(feet + Kiln::Vector3(0.0f, 0.9f, 0.0f));
        auto& body = o.AddComponent<Kiln::Rigidbody>();
        body.SetMass(70.0f);
        body.SetRotationLocks({ true, true, true });
        body.SetMoveDriven(true);
        auto& capsule = o.AddComponent<Kiln::CapsuleCollider>();
        capsule.SetRadius(Radius);
        capsule.SetHeight(1.8f);
        Walker& walker = o.AddComponent<Walker>();
        walker.body = &body;
        walker.direction = glm::normalize(direction);
        return walker;
    }

    static Kiln::Vector3 Feet(const Walker& walker)
    {
        return walker.body->Position() - Kiln::Vector3(0.0f, 0.9f, 0.0f);
    }

    Kiln::GameObject& Part(const char* group, std::size_t index) const
    {
        for (Kiln::GameObject* child : street.Children())
            if (child->Name() == group)
                return *child->Children().at(index);
        throw std::runtime_error(std::string("no ") + group);
    }

    CityLayout layout;
    Kiln::GameObject& street;
};

TEST_F(StreetBuilderTest, BuildsEveryPartOfTheLayoutInOrder)
{
    ASSERT_EQ(street.Name(), "Street");
    std::vector<std::string> groups;
    for (Kiln::GameObject* child : street.Children())
        groups.push_back(child->Name());
    EXPECT_EQ(groups, (std::vector<std::string> { "Ground", "Roads", "Buildings", "Trees", "Edge walls" }));

    Kiln::GameObject& block = Part("Buildings", 0);
    EXPECT_EQ(block.Name(), "Block");
    EXPECT_EQ(block.Transform().Position(), Kiln::Vector3(10.0f, 1.5f, 0.0f));
    EXPECT_EQ(block.Transform().LocalScale(), Kiln::Vector3(4.0f, 3.0f, 6.0f));
    ASSERT_NE(block.GetComponent<Kiln::MeshRenderer>(), nullptr);
    EXPECT_EQ(block.GetComponent<Kiln::MeshRenderer>()->Color(), (Kiln::Color { 0.5f, 0.4f, 0.3f, 1.0f }));
    ASSERT_NE(block.GetComponent<Kiln::BoxCollider>(), nullptr);
    EXPECT_FALSE(block.GetComponent<Kiln::BoxCollider>()->IsTrigger());
    EXPECT_EQ(Part("Buildings", 1).Name(), "Turned");

    EXPECT_EQ(Part("Roads", 1).Transform().LocalScale(), Kiln::Vector3(40.0f, 1.0f, 4.0f));
    EXPECT_EQ(Part("Roads", 1).GetComponent<Kiln::BoxCollider>(), nullptr);
    EXPECT_NE(Part("Trees", 0).GetComponent<Kiln::CapsuleCollider>(), nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(Part("Edge walls", i).GetComponent<Kiln::BoxCollider>(), nullptr);
        EXPECT_EQ(Part("Edge walls", i).GetComponent<Kiln::MeshRenderer>(), nullptr) << "edge walls are invisible";
    }
}

TEST_F(StreetBuilderTest, WalkerStandsOnTheGroundAndStopsAtABuilding)
{
    Walker& walker = WalkerAt({ 4.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f });
    RunSeconds(2.0f); // 10 m of walking asked for; the block's west face is 4 m away

    const Kiln::Vector3 feet = Feet(walker);
    EXPECT_NEAR(feet.y, 0.0f, 0.05f) << "stands on the ground";
    EXPECT_LT(feet.x, 8.0f - Radius + 0.05f) << "stops at the face, at most a few centimetres in";
    EXPECT_GT(feet.x, 8.0f - Radius - 0.1f) << "walked all the way to it";
}

TEST_F(StreetBuilderTest, WalkerStaysOutOfATurnedBuilding)
{
    // Toward the centre of the building turned by 30 degrees, from the south.
    Walker& walker = WalkerAt({ -10.0f, 0.0f, 2.0f }, { 0.0f, 0.0f, 1.0f });
    float closest = 100.0f; // metres from the walker's centre into the footprint's local frame edge
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        const Kiln::Vector3 d = Feet(walker) - Kiln::Vector3(-10.0f, 0.0f, 8.0f);
        // Into the building's axes (undo the 30 degree turn about y).
        const Kiln::Vector3 local = glm::inverse(Kiln::Math::Euler(0.0f, 30.0f, 0.0f)) * d;
        const float outside = std::max(std::fabs(local.x) - 2.0f, std::fabs(local.z) - 2.0f);
        closest = std::min(closest, outside);
    }
    // Sliding along a slanted face at full speed sinks in a little deeper than meeting one head-on.
    EXPECT_GT(closest, Radius - 0.1f) << "never more than a few centimetres into the wall";
    EXPECT_GT(Feet(walker).z, 3.0f) << "walked up to it";
}

TEST_F(StreetBuilderTest, WalkerStopsAtATreeTrunk)
{
    Walker& walker = WalkerAt({ 4.0f, 0.0f, -12.0f }, { 0.0f, 0.0f, 1.0f });
    RunSeconds(2.0f);
    EXPECT_LT(Feet(walker).z, -8.0f - 0.2f - Radius + 0.05f);
    EXPECT_GT(Feet(walker).z, -8.0f - 0.2f - Radius - 0.3f);
}

TEST_F(StreetBuilderTest, NothingWalksOffTheEdgeOfTheGround)
{
    struct Case {
        Kiln::Vector3 from;
        Kiln::Vector3 direction;
    };
    const Case cases[] = {
        { { 15.0f, 0.0f, 15.0f }, { 1.0f, 0.0f, 0.0f } }, { { -15.0f, 0.0f, -15.0f }, { -1.0f, 0.0f, 0.0f } },
        { { 15.0f, 0.0f, 15.0f }, { 0.0f, 0.0f, 1.0f } }, { { -15.0f, 0.0f, -15.0f }, { 0.0f, 0.0f, -1.0f } },
        { { 15.0f, 0.0f, -15.0f }, { 1.0f, 0.0f, -1.0f } }, // into a corner
    };
    std::vector<Walker*> walkers;
    for (const Case& c : cases)
        walkers.push_back(&WalkerAt(c.from, c.direction));
    RunSeconds(3.0f);
    for (const Walker* w : walkers) {
        const Kiln::Vector3 feet = Feet(*w);
        EXPECT_LE(std::fabs(feet.x), 20.0f - Radius + 0.05f) << feet.x << ", " << feet.z;
        EXPECT_LE(std::fabs(feet.z), 20.0f - Radius + 0.05f) << feet.x << ", " << feet.z;
        EXPECT_NEAR(feet.y, 0.0f, 0.05f);
    }
}

// Windows and dashes come one per few metres, up to a cap: a building and a road as large as a
// layout may hold get a few hundred objects, not tens of thousands. Small ones keep their spacing.
TEST_F(StreetBuilderTest, WindowsAndDashesStopAtTheirCapOnTheLargestParts)
{
    CityLayout large;
    large.ground.size = { LayoutLimits::Size, LayoutLimits::Size };
    LayoutBuilding tower;
    tower.name = "Tower";
    tower.size = { LayoutLimits::Size, LayoutLimits::Height, 20.0f };
    large.buildings.push_back(tower);
    large.roads.push_back({ { 0.0f, 0.0f, 0.0f }, { 6.0f, LayoutLimits::Size } });
    const StreetTuning tuning;
    Kiln::GameObject& city = BuildStreet(*scene, nullptr, large, tuning);

    const auto count = [](const Kiln::GameObject& parent, std::initializer_list<const char*> names) {
        std::size_t n = 0;
        for (const Kiln::GameObject* child : parent.Children())
            for (const char* name : names)
                n += child->Name() == name;
        return n;
    };
    std::size_t windows = 0, dashes = 0;
    for (Kiln::GameObject* group : city.Children())
        for (Kiln::GameObject* part : group->Children()) {
            if (group->Name() == "Buildings")
                windows += count(*part, { "Window", "Door" });
            if (group->Name() == "Roads")
                dashes += count(*part, { "Marking" });
        }
    // Two faces of at most the cap's columns and rows each.
    EXPECT_GT(windows, 0u);
    EXPECT_LE(windows, 2u * tuning.maxWindowColumns * tuning.maxWindowRows);
    EXPECT_GT(dashes, 0u);
    EXPECT_LE(dashes, static_cast<std::size_t>(tuning.maxDashes));

    // The small layout's 40 m road keeps one dash every 3.2 m (12, less the crossing).
    EXPECT_GE(count(Part("Roads", 0), { "Marking" }), 10u);
}

TEST_F(StreetBuilderTest, ShippedCityBuildsWithAColliderOnEveryBuildingAndTree)
{
    const CityLayout shipped = LoadCityLayout(std::string(WH_ASSET_DIR) + "/city.json");
    Kiln::GameObject& city = BuildStreet(*scene, nullptr, shipped);
    RunFrames(1);
    std::size_t buildings = 0, trees = 0;
    for (Kiln::GameObject* group : city.Children())
        for (Kiln::GameObject* part : group->Children()) {
            if (group->Name() == "Buildings")
                buildings
                    += part->GetComponent<Kiln::BoxCollider>() && part->GetComponent<Kiln::BoxCollider>()->IsInWorld();
            if (group->Name() == "Trees")
                trees += part->GetComponent<Kiln::CapsuleCollider>()
                    && part->GetComponent<Kiln::CapsuleCollider>()->IsInWorld();
        }
    EXPECT_EQ(buildings, shipped.buildings.size());
    EXPECT_EQ(trees, shipped.trees.size());
}

} // namespace
} // namespace Orv::Wardhopper
