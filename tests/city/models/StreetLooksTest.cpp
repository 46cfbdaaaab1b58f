// How the street builder dresses the layout: pavements under the roads, centre dashes that stop
// where another road crosses, and each building's look picked by its shape, its doors toward the
// middle of the city.
#include "city/models/StreetBuilder.h"
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

class StreetLooksTest : public Kiln::Testing::EngineFixture {
protected:
    StreetLooksTest()
    {
        layout.ground.size = { 60.0f, 60.0f };
        // A long road along z crossed by one along x at z = 5.
        layout.roads.push_back({ { 0.0f, 0.0f, 0.0f }, { 6.0f, 50.0f } });
        layout.roads.push_back({ { 0.0f, 0.0f, 5.0f }, { 50.0f, 6.0f } });
        // A garden wall, a small shop (compact buildings take turns: the second gets the flat roof)
        // and a long row north of the middle (a row always gets a gable).
        layout.buildings.push_back({ "Wall", { 12.0f, 0.0f, -20.0f }, { 16.0f, 1.0f, 1.0f } });
        layout.buildings.push_back({ "Shop", { -12.0f, 0.0f, -14.0f }, { 6.0f, 3.0f, 5.0f } });
        layout.buildings.push_back({ "Row", { -12.0f, 0.0f, 18.0f }, { 16.0f, 4.5f, 4.0f } });
        street = &BuildStreet(*scene, nullptr, layout);
        RunFrames(1);
    }

    Kiln::GameObject& Group(const char* name) const { return *street->FindChild(name); }

    static std::vector<Kiln::GameObject*> Named(const Kiln::GameObject& parent, const char* name)
    {
        std::vector<Kiln::GameObject*> found;
        for (Kiln::GameObject* child : parent.Children())
            if (child->Name() == name)
                found.push_back(child);
        return found;
    }

    static Kiln::Vector3 MeshCentre(const Kiln::GameObject& object)
    {
        return Kiln::Vector3(object.GetComponent<Kiln::MeshRenderer>()->ModelMatrix()[3]);
    }
    // World extents of a plane's mesh along x and z.
    static Kiln::Vector2 PlaneSize(const Kiln::GameObject& object)
    {
        const glm::mat4 m = object.GetComponent<Kiln::MeshRenderer>()->ModelMatrix();
        return { glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2])) };
    }

    CityLayout layout;
    Kiln::GameObject* street = nullptr;
};

TEST_F(StreetLooksTest, PavementsLieUnderTheRoadsAndDashesStopAtCrossings)
{
    for (std::size_t i = 0; i < layout.roads.size(); ++i) {
        SCOPED_TRACE("road " + std::to_string(i + 1));
        Kiln::GameObject& road = *Group("Roads").Children().at(i);
        const std::vector<Kiln::GameObject*> pavement = Named(road, "Pavement");
        ASSERT_EQ(pavement.size(), 1u);
        EXPECT_LT(MeshCentre(*pavement[0]).y, MeshCentre(road).y) << "drawn under the road";
        const float w = StreetTuning {}.pavementWidth;
        EXPECT_NEAR(PlaneSize(*pavement[0]).x, layout.roads[i].size.x + 2.0f * w, 1e-3f);
        EXPECT_NEAR(PlaneSize(*pavement[0]).y, layout.roads[i].size.y + 2.0f * w, 1e-3f);

        const std::vector<Kiln::GameObject*> dashes = Named(road, "Marking");
        EXPECT_GT(dashes.size(), 8u);
        const LayoutRoad& other = layout.roads[1 - i];
        for (const Kiln::GameObject* dash : dashes) {
            const Kiln::Vector3 at = MeshCentre(*dash);
            EXPECT_GT(at.y, MeshCentre(road).y) << "drawn over the road";
            const bool inCrossing = std::abs(at.x - other.center.x) < other.size.x * 0.5f
                && std::abs(at.z - other.center.z) < other.size.y * 0.5f;
            EXPECT_FALSE(inCrossing) << "a dash at " << at.x << ", " << at.z << " lies in the crossing";
        }
    }
}

TEST_F(StreetLooksTest, EachBuildingIsDressedByItsShapeWithDoorsTowardTheMiddle)
{
    Kiln::GameObject& wall = *Group("Buildings").Children().at(0);
    EXPECT_EQ(Named(wall, "Coping").size(), 1u);
    EXPECT_TRUE(Named(wall, "Window").empty());
    EXPECT_TRUE(Named(wall, "Roof").empty());

    Kiln::GameObject& row = *Group("Buildings").Children().at(2);
    const std::vector<Kiln::GameObject*> roof = Named(row, "Roof");
    ASSERT_EQ(roof.size(), 1u);
    EXPECT_EQ(roof[0]->GetComponent<Kiln::MeshRenderer>()->Mesh(), Kiln::MeshKind::Wedge);
    // The ridge runs along the row: the wedge's z (its ridge) is turned onto the world's x.
    const glm::mat4 m = roof[0]->GetComponent<Kiln::MeshRenderer>()->ModelMatrix();
    const Kiln::Vector3 ridge = glm::normalize(Kiln::Vector3(m[2]));
    EXPECT_GT(std::abs(ridge.x), 0.999f);
    EXPECT_NEAR(glm::length(Kiln::Vector3(m[2])), 16.0f + 2.0f * StreetTuning {}.roofOverhang, 1e-3f);
    EXPECT_GT(Named(row, "Window").size(), 4u);
    const std::vector<Kiln::GameObject*> doors = Named(row, "Door");
    ASSERT_FALSE(doors.empty());
    for (const Kiln::GameObject* door : doors)
        EXPECT_LT(MeshCentre(*door).z, 18.0f - 1.9f) << "on the face toward the middle (south)";

    Kiln::GameObject& shop = *Group("Buildings").Children().at(1);
    EXPECT_TRUE(Named(shop, "Roof").empty());
    EXPECT_EQ(Named(shop, "Parapet").size(), 1u);
    ASSERT_EQ(Named(shop, "Awning").size(), 1u);
    for (const Kiln::GameObject* door : Named(shop, "Door"))
        EXPECT_GT(MeshCentre(*door).z, -14.0f + 2.4f) << "on the face toward the middle (north)";
}

} // namespace
} // namespace Orv::Wardhopper
