/*
 * Checks that a PatientsStacker's FindPatient and DropPatient events each lead to one light haptic
 * pulse through VibroManager. Most tests raise the events directly, while the last one walks into
 * real contacts; all then run frames and read haptics.Played(). That list grows over a test, so
 * later expectations include earlier pulses. Requests made in one frame merge, so raises meant to
 * count separately need a RunFrames between them.
 */
#include "feedback/VibroManager.h"

#include "patients/PatientsStacker.h"
#include "patients/StackerScene.h"
#include "shell/MyVibration.h"
#include "shell/Settings.h"
#include "support/EngineFixture.h"

#include <vector>

namespace Orv::Wardhopper {
namespace {

using Kiln::HapticPreset;
using Presets = std::vector<HapticPreset>;

class VibroManagerTest : public Kiln::Testing::EngineFixture {
protected:
    void SetUp() override
    {
        stacker = &Make("Paramedic").AddComponent<PatientsStacker>();
        scene->Build([&] {
            manager = &Make("Vibro").AddComponent<VibroManager>();
            manager->SetStacker(stacker);
        });
    }
    PatientsStacker* stacker = nullptr;
    VibroManager* manager = nullptr;
};

TEST_F(VibroManagerTest, PickUpStartAndDropEachAskForALightPulse)
{
    stacker->FindPatient.Raise();
    RunFrames(1);
    EXPECT_EQ(haptics.Played(), Presets { HapticPreset::LightImpact });
    stacker->DropPatient.Raise();
    RunFrames(1);
    EXPECT_EQ(haptics.Played(), (Presets { HapticPreset::LightImpact, HapticPreset::LightImpact }));
    // Other stacker events ask for nothing.
    stacker->DropLastPatient.Raise();
    stacker->RunAwayFromPatient.Raise();
    RunFrames(1);
    EXPECT_EQ(haptics.Played().size(), 2u);
}

TEST_F(VibroManagerTest, AButtonTapAndAPickUpInOneFrameGiveOnePulse)
{
    // Three requests fall in the same frame, one made directly and two through the manager, yet
    // only one pulse may come out.
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    stacker->FindPatient.Raise();
    stacker->DropPatient.Raise();
    RunFrames(1);
    EXPECT_EQ(haptics.Played(), Presets { HapticPreset::LightImpact });
}

TEST_F(VibroManagerTest, NothingWithVibrationOffOrWhileDisabled)
{
    Harrowmint::Settings::SetVibrationEnabled(false);
    stacker->FindPatient.Raise();
    RunFrames(1);
    EXPECT_TRUE(haptics.Played().empty());

    // Back on, so that the silence checked at the end comes from the disabled manager and not from
    // the setting.
    Harrowmint::Settings::SetVibrationEnabled(true);
    // Disabling has to drop the subscriptions: if it left them in place, three cycles would take
    // the count from 1 to 4.
    for (int i = 0; i < 3; ++i) {
        manager->SetEnabled(false);
        manager->SetEnabled(true);
    }
    EXPECT_EQ(stacker->FindPatient.SubscriberCount(), 1u);
    EXPECT_EQ(stacker->DropPatient.SubscriberCount(), 1u);
    manager->SetEnabled(false);
    stacker->FindPatient.Raise();
    RunFrames(1);
    EXPECT_TRUE(haptics.Played().empty());
    EXPECT_EQ(stacker->FindPatient.SubscriberCount(), 0u);
}

// The whole road through real contacts: walking into a patient pulses once, in the frame the
// touch is found; touching the receive zone pulses once more.
class VibroManagerContactTest : public Testing::StackerScene { };

TEST_F(VibroManagerContactTest, TouchingAPatientAndTheReceiveZonePulseOnceEach)
{
    scene->Build([&] { Make("Vibro").AddComponent<VibroManager>().SetStacker(stacker); });
    LayPatient({ 0.0f, 0.0f, 5.0f });
    RunFrames(1);
    WalkTo({ 0.0f, 0.0f, 3.5f });
    ASSERT_EQ(events, std::vector<std::string> { "FindPatient" });
    EXPECT_EQ(haptics.Played(), Presets { HapticPreset::LightImpact });
    // Waiting past WaitTime beside the patient must add no pulse, so the second one can only come
    // from the walk to z = 14.9.
    RunSeconds(WaitTime + 0.1f);
    EXPECT_EQ(haptics.Played().size(), 1u);
    WalkTo({ 0.0f, 0.0f, 14.9f });
    EXPECT_EQ(haptics.Played(), (Presets { HapticPreset::LightImpact, HapticPreset::LightImpact }));
}

} // namespace
} // namespace Orv::Wardhopper
