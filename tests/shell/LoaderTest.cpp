/*
 * Checks the start of the game: a boot scene whose loader replaces it with the game scene, while
 * objects marked persistent move to a scene of their own. The fixture registers both scenes with
 * small builders, and the test loads the first and steps frame by frame to see the change.
 */
#include "shell/Loader.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "shell/PersistentObject.h"
#include "support/EngineFixture.h"

namespace Harrowmint {
namespace {

class LoaderTest : public Kiln::Testing::EngineFixture {
protected:
    LoaderTest()
    {
        // The builder runs when the scene is loaded, not here, so the child pointer it fills in
        // stays null until then.
        engine.Scenes().Register(0, "Boot", [this](Kiln::Scene& s) {
            s.CreateObject("Loader").AddComponent<Loader>();
            Kiln::GameObject& services = s.CreateObject("Services");
            services.AddComponent<PersistentObject>();
            servicesChild = &s.CreateObject("Vibration", &services);
            Kiln::GameObject& markerRoot = s.CreateObject("Analytics");
            // The marker goes on the child and not on its root, to show that the whole tree is
            // kept from any depth.
            s.CreateObject("Marker", &markerRoot).AddComponent<PersistentObject>();
        });
        engine.Scenes().Register(1, "Game", [](Kiln::Scene& s) { s.CreateObject("Game root"); });
    }

    Kiln::GameObject* servicesChild = nullptr;
};

TEST_F(LoaderTest, BootSceneMakesWayForTheGameSceneAndPersistentObjectsStay)
{
    engine.Scenes().LoadScene(0);
    // After the first frame only the boot scene exists; the loader's change shows after the
    // second.
    RunFrames(1);
    ASSERT_NE(engine.Scenes().SceneByBuildIndex(0), nullptr);
    EXPECT_EQ(engine.Scenes().SceneByBuildIndex(1), nullptr);

    RunFrames(1);
    EXPECT_EQ(engine.Scenes().SceneByBuildIndex(0), nullptr);
    Kiln::Scene* game = engine.Scenes().SceneByBuildIndex(1);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsLoaded());

    Kiln::Scene& persistent = engine.Scenes().PersistentScene();
    // Asserted, because both roots are indexed below. The loader's own object is not among them:
    // it went with the boot scene.
    ASSERT_EQ(persistent.Roots().size(), 2u);
    EXPECT_EQ(persistent.Roots()[0]->Name(), "Services");
    // A marker on a child keeps its whole tree.
    EXPECT_EQ(persistent.Roots()[1]->Name(), "Analytics");
    // The child carries no marker and moves because its root does; the pointer taken during the
    // build still refers to the same object.
    EXPECT_EQ(&servicesChild->OwnerScene(), &persistent);
    EXPECT_TRUE(servicesChild->ActiveInHierarchy());

    // Only one game scene: the loader does not run again.
    RunFrames(3);
    // The two are the game scene and the persistent one.
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 2u);
}

} // namespace
} // namespace Harrowmint
