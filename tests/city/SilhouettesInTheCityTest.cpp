// The shipped city marks what the player follows, the paramedic and the ambulance, with
// silhouettes, every piece of them, so a building between either and the camera never hides
// them; nothing else carries one, so the two extra draws stay that small.
#include "render/MeshRenderer.h"
#include "scene/GameObject.h"
#include "support/ShippedCityPlay.h"

#include <set>

namespace Orv::Wardhopper {
namespace {

using SilhouettesInTheCityTest = Testing::ShippedCityPlay;

TEST_F(SilhouettesInTheCityTest, ParamedicAndAmbulanceShowThroughBuildingsAndNothingElseDoes)
{
    TapToPlay();
    ASSERT_NE(city, nullptr);
    std::set<const Kiln::MeshRenderer*> followed;
    for (const Kiln::GameObject* root : { paramedic, car }) {
        SCOPED_TRACE(root->Name());
        const auto renderers = root->GetComponentsInChildren<Kiln::MeshRenderer>(true);
        // The figure's body, head and limbs; the car's shell, cab, wheels and doors.
        EXPECT_GE(renderers.size(), 10u);
        for (const Kiln::MeshRenderer* renderer : renderers) {
            EXPECT_GT(renderer->Silhouette().a, 0.0f) << renderer->Object().Name();
            EXPECT_LT(renderer->Silhouette().a, 1.0f) << renderer->Object().Name() << ": a silhouette blends";
            followed.insert(renderer);
        }
    }
    // The two read apart from each other.
    EXPECT_NE(paramedic->GetComponentInChildren<Kiln::MeshRenderer>(true)->Silhouette(),
        car->GetComponentInChildren<Kiln::MeshRenderer>(true)->Silhouette());

    int others = 0;
    for (const Kiln::MeshRenderer* renderer : engine.Scenes().FindObjectsOfType<Kiln::MeshRenderer>(true))
        if (!followed.contains(renderer) && renderer->Silhouette().a > 0.0f)
            ADD_FAILURE() << "silhouette on " << renderer->Object().Name() << " (" << ++others << ")";
    EXPECT_GT(engine.Scenes().FindObjectsOfType<Kiln::MeshRenderer>(true).size(), followed.size() + 100);
}

} // namespace
} // namespace Orv::Wardhopper
