// The fireworks of a completed hospital level, in the game scene built from the shipped city:
// the tenth patient delivered sets them off over the hospital where the game camera sees them,
// the show ends by itself, and loading a level stops and hides them again.
#include "feedback/HospitalFireworks.h"

#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "economy/Hospital.h"
#include "particles/ParticleEffect.h"
#include "patients/PatientPool.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/LevelManagerBase.h"
#include "shell/LevelManagerController.h"
#include "shell/MyButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"

#include <vector>

namespace Orv::Wardhopper {
namespace {

class HospitalFireworksTest : public Kiln::Testing::EngineFixture {
protected:
    HospitalFireworksTest()
    {
        // A hospital that levels up at the tenth patient, as the shipped one did.
        Testing::UseShippedCityTuned(
            context, { { "hospitalPatientsPerLevel", 10 }, { "hospitalMaxLevel", 5 } }, "fireworks-test-city.json");
        settings.SetInt("IsTutorialComplete", 1);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    // Runs until the level is in place and the game window is up; false after ten seconds.
    bool RunUntilLevelIsUp()
    {
        for (int frame = 0; frame < 600; ++frame) {
            RunFrames(1);
            auto* game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
            if (game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown())
                return true;
        }
        return false;
    }

    void FindCity()
    {
        show = engine.Scenes().FindObjectOfType<HospitalFireworks>();
        hospital = engine.Scenes().FindObjectOfType<Hospital>();
        pool = engine.Scenes().FindObjectOfType<PatientPool>();
        camera = engine.Scenes().FindObjectOfType<Kiln::Camera>();
        ASSERT_NE(show, nullptr);
        ASSERT_NE(hospital, nullptr);
        ASSERT_NE(pool, nullptr);
        ASSERT_NE(camera, nullptr);
        fireworks = show->Fireworks();
        ASSERT_NE(fireworks, nullptr);
    }

    void Deliver(int patients)
    {
        for (int i = 0; i < patients; ++i)
            hospital->AddPatient(pool->TakePatient(PatientTypes::CommonPatient));
    }

    // The fireworks and every shell under them.
    std::vector<Kiln::ParticleEffect*> Shells() const
    {
        std::vector<Kiln::ParticleEffect*> shells { fireworks };
        shells.insert(shells.end(), fireworks->Children().begin(), fireworks->Children().end());
        return shells;
    }

    HospitalFireworks* show = nullptr;
    Hospital* hospital = nullptr;
    PatientPool* pool = nullptr;
    Kiln::Camera* camera = nullptr;
    Kiln::ParticleEffect* fireworks = nullptr;
};

TEST_F(HospitalFireworksTest, TheTenthPatientSetsThemOffOverTheHospitalForAWhile)
{
    ASSERT_TRUE(RunUntilLevelIsUp());
    FindCity();
    // The loaded level put them away.
    EXPECT_FALSE(fireworks->Object().ActiveSelf());
    EXPECT_FALSE(fireworks->IsAlive());
    ASSERT_EQ(fireworks->Children().size(), 2u);

    Deliver(9);
    RunFrames(1);
    EXPECT_FALSE(fireworks->Object().ActiveSelf());

    Deliver(1);
    ASSERT_EQ(settings.GetInt("HospitalLevel", 0), 2);
    EXPECT_TRUE(fireworks->Object().ActiveInHierarchy());
    for (Kiln::ParticleEffect* shell : Shells())
        EXPECT_TRUE(shell->IsPlaying()) << shell->Object().Name();
    RunFrames(2);
    for (Kiln::ParticleEffect* shell : Shells())
        EXPECT_GT(shell->ParticleCount(), 0) << shell->Object().Name();

    // Over the roof, and in the game camera's picture of the hospital: the view the player has
    // with the ambulance parked in front of the door.
    const Kiln::Vector3 top = hospital->Transform().Position();
    const float roof = 5.0f; // the shipped hospital's height, metres
    camera->Transform().SetPosition({ 0.0f, 19.0f, 1.5f });
    camera->Transform().SetRotation(
        Kiln::Math::LookRotation(Kiln::Vector3 { 0.0f, 0.0f, 21.5f } - Kiln::Vector3 { 0.0f, 19.0f, 1.5f }));
    for (Kiln::ParticleEffect* shell : Shells()) {
        SCOPED_TRACE(shell->Object().Name());
        const Kiln::Vector3 at = shell->Transform().Position();
        EXPECT_GT(at.y, top.y + roof + 1.0f);
        const Kiln::Vector3 screen = camera->WorldToScreenPoint(at);
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_GT(screen.x, 0.0f);
        EXPECT_LT(screen.x, 540.0f);
        EXPECT_GT(screen.y, 0.0f);
        // Below the money counter at the top of the screen.
        EXPECT_LT(screen.y, 960.0f - 150.0f);
    }

    // The show bursts for a while, then stops; the last sparks fall out of the sky.
    RunSeconds(HospitalFireworks::ShowSeconds * 0.5f);
    EXPECT_TRUE(fireworks->IsPlaying());
    RunSeconds(HospitalFireworks::ShowSeconds * 0.5f + 0.1f);
    EXPECT_FALSE(fireworks->IsPlaying());
    RunSeconds(2.0f);
    EXPECT_FALSE(fireworks->IsAlive());

    // The next level-up, twenty patients on, plays them again.
    Deliver(20);
    ASSERT_EQ(settings.GetInt("HospitalLevel", 0), 3);
    EXPECT_TRUE(fireworks->IsPlaying());
}

TEST_F(HospitalFireworksTest, LoadingALevelStopsAndHidesThemMidShow)
{
    ASSERT_TRUE(RunUntilLevelIsUp());
    FindCity();
    Deliver(10);
    RunFrames(2);
    ASSERT_TRUE(fireworks->IsPlaying());

    auto* controller = engine.Scenes().FindObjectOfType<Harrowmint::LevelManagerController>();
    ASSERT_NE(controller, nullptr);
    controller->Current()->LoadLevel();
    // The new level reports itself loaded on its first frame.
    RunFrames(2);
    EXPECT_FALSE(fireworks->Object().ActiveSelf());
    EXPECT_FALSE(fireworks->IsPlaying());
    EXPECT_FALSE(fireworks->IsAlive());
    // The first city's show, cut short, does not switch them on again.
    RunSeconds(HospitalFireworks::ShowSeconds + 0.5f);
    EXPECT_FALSE(fireworks->Object().ActiveSelf());
}

} // namespace
} // namespace Orv::Wardhopper
