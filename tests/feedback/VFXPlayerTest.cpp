// VFXPlayer: dust while the paramedic runs and trails while the car speeds up (both driven by the
// joystick), bursts for the hospital's patients and level-ups and for upgrades by who bought them,
// unset effects skipped, and nothing followed while disabled.
#include "feedback/VFXPlayer.h"

#include "ambulance/AmbulanceScene.h"
#include "character/CharacterMovement.h"
#include "city/EffectsBuilder.h"
#include "economy/Hospital.h"
#include "particles/ParticleEffect.h"
#include "patients/PatientPool.h"
#include "patients/PatientsStacker.h"

#include <vector>

namespace Orv::Wardhopper::Testing {
namespace {

// Effects are built on top of the inherited ambulance scene. Looping effects are checked with
// IsPlaying and one-off bursts with IsAlive, so a burst stays visible to a test until its last
// particle dies.
class VFXPlayerTest : public AmbulanceScene {
protected:
    // Set in the constructor so that the flag is already in place when SetUp runs.
    VFXPlayerTest() { joystickWalksParamedic = true; }

    void SetUp() override
    {
        AmbulanceScene::SetUp();
        // The base SetUp has to come first, because the links carry addresses of the scene's
        // members. The address of upgraded goes along with them, which is why TearDown has to undo
        // the subscription.
        scene->Build([&] {
            EffectsLinks links;
            links.paramedic = &paramedicParts;
            links.ambulance = &car;
            links.hospital = &hospital;
            links.onCharacteristicUpgraded = &upgraded;
            effects = BuildEffects(*scene, links);
        });
        RunFrames(1);
    }

    // The upgrade event goes before the scene does: nothing may still follow it then.
    void TearDown() override
    {
        // Searching the scene, rather than using effects.player, also catches the extra player
        // that one test adds. As a member of this derived class, upgraded is destroyed before the
        // members of the base class.
        std::vector<VFXPlayer*> players;
        scene->FindObjectsOfType<VFXPlayer>(players, true);
        for (VFXPlayer* player : players)
            player->SetEnabled(false);
    }

    // Hands patients straight to the hospital within one frame, with no walking or carrying, so a
    // test controls the exact count.
    void Deliver(int patients)
    {
        for (int i = 0; i < patients; ++i)
            hospital.hospital->AddPatient(pool->TakePatient(PatientTypes::CommonPatient));
    }
    // Lets every burst die out.
    void Settle() { RunSeconds(2.0f); }

    Kiln::Event<IUpgradable*> upgraded;
    EffectsParts effects;
};

TEST_F(VFXPlayerTest, RunningRaisesDustFromBothFeetAndStandingStopsIt)
{
    EXPECT_FALSE(effects.dustLeft->IsPlaying());
    touch.Press(Centre);
    touch.Move(Centre + Kiln::Vector2 { 80.0f, 0.0f });
    touch.Frames(3);
    EXPECT_TRUE(effects.dustLeft->IsPlaying());
    EXPECT_TRUE(effects.dustRight->IsPlaying());
    // An effect can be playing before it has emitted anything, so more frames pass before
    // particles are counted.
    touch.Frames(20);
    EXPECT_GT(effects.dustLeft->ParticleCount(), 0);
    touch.Release(Centre + Kiln::Vector2 { 80.0f, 0.0f });
    touch.Frames(3);
    EXPECT_FALSE(effects.dustLeft->IsPlaying());
    EXPECT_FALSE(effects.dustRight->IsPlaying());
    EXPECT_FALSE(effects.speedLeft->IsPlaying()) << "the car stood still";
}

TEST_F(VFXPlayerTest, SpeedingUpTrailsTheCarAndSlowingDownStopsTheTrails)
{
    // Both movements listen to the same joystick, so the paramedic's is switched off to let the
    // drag drive the car alone.
    paramedicParts.movement->SetEnabled(false);
    car.movement->SetEnabled(true);
    touch.Press(Centre);
    touch.Move(Centre + Kiln::Vector2 { 0.0f, 80.0f });
    touch.Frames(5);
    EXPECT_TRUE(effects.speedLeft->IsPlaying());
    EXPECT_TRUE(effects.speedRight->IsPlaying());
    touch.Release(Centre + Kiln::Vector2 { 0.0f, 80.0f });
    touch.Frames(5);
    EXPECT_FALSE(effects.speedLeft->IsPlaying());
    EXPECT_FALSE(effects.speedRight->IsPlaying());
}

TEST_F(VFXPlayerTest, TheHospitalBurstsForEachPatientAndAgainForItsLevelUp)
{
    Deliver(1);
    EXPECT_TRUE(effects.receive->IsAlive());
    EXPECT_FALSE(effects.hospitalLevelUp->IsAlive());
    // The first arrival must die out, or its particles would satisfy the checks made after the
    // tenth. The count goes 1, then 1 + 8 = 9, and the next single patient makes 10 and levels the
    // hospital up.
    Settle();
    Deliver(8);
    Settle();
    ASSERT_EQ(hospital.hospital->CurrentPatientAmount(), 9);
    Deliver(1);
    EXPECT_TRUE(effects.receive->IsAlive()) << "the arrival of the patient that levels up";
    EXPECT_TRUE(effects.hospitalLevelUp->IsAlive());
    // The hospital's own level-up must not set off the bursts kept for upgrades bought by the
    // paramedic or for the car.
    EXPECT_FALSE(effects.levelUp->IsAlive());
    EXPECT_FALSE(effects.carLevelUp->IsAlive());
}

TEST_F(VFXPlayerTest, AnUpgradeBurstsAroundWhoeverBoughtIt)
{
    upgraded.Raise(stacker);
    EXPECT_TRUE(effects.levelUp->IsAlive());
    EXPECT_FALSE(effects.carLevelUp->IsAlive());
    // Without this pause the paramedic's burst could still be alive and fail the check that only
    // the car's burst plays.
    Settle();
    upgraded.Raise(ambulance);
    EXPECT_TRUE(effects.carLevelUp->IsAlive());
    EXPECT_FALSE(effects.levelUp->IsAlive());
    Settle();
    // An upgrade without a buyer has nobody to burst around, so neither effect may start.
    upgraded.Raise(nullptr);
    EXPECT_FALSE(effects.carLevelUp->IsAlive());
    EXPECT_FALSE(effects.levelUp->IsAlive());
}

TEST_F(VFXPlayerTest, UnsetEffectsAreSkipped)
{
    VFXPlayer* bare = nullptr;
    scene->Build([&] {
        bare = &Make("Bare effects").AddComponent<VFXPlayer>();
        bare->SetCharMovement(paramedicParts.movement);
        bare->SetCarMovement(car.movement);
        bare->SetHospital(hospital.hospital);
        bare->SetUpgradeEvent(&upgraded);
    });
    // With the full player off, the bare one is the only follower of these events. Ten deliveries
    // cover the arrival and also the level-up.
    effects.player->SetEnabled(false);
    EXPECT_NO_THROW({
        paramedicParts.movement->StartRun.Raise();
        paramedicParts.movement->StartIdle.Raise();
        car.movement->OnStartMoving.Raise();
        car.movement->OnStopMoving.Raise();
        Deliver(10);
        upgraded.Raise(stacker);
        upgraded.Raise(ambulance);
    });
    EXPECT_FALSE(effects.receive->IsAlive());
}

TEST_F(VFXPlayerTest, DisabledItFollowsNothing)
{
    // Counts are compared instead of expecting zero, since other parts of the scene may follow
    // these events too. Three off-and-on rounds must leave runs unchanged; a subscription leaked
    // each round would give runs + 3.
    const std::size_t runs = paramedicParts.movement->StartRun.SubscriberCount();
    const std::size_t arrivals = hospital.hospital->OnReceivePatient.SubscriberCount();
    for (int i = 0; i < 3; ++i) {
        effects.player->SetEnabled(false);
        effects.player->SetEnabled(true);
    }
    EXPECT_EQ(paramedicParts.movement->StartRun.SubscriberCount(), runs);
    effects.player->SetEnabled(false);
    EXPECT_EQ(paramedicParts.movement->StartRun.SubscriberCount(), runs - 1);
    EXPECT_EQ(hospital.hospital->OnReceivePatient.SubscriberCount(), arrivals - 1);
    EXPECT_FALSE(upgraded.HasSubscribers());
    EXPECT_FALSE(car.movement->OnStartMoving.HasSubscribers());
    Deliver(1);
    EXPECT_FALSE(effects.receive->IsAlive());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
