/*
 * Checks the vibration switch on a small canvas, with the setting, the icon and the recorded
 * haptics as evidence. Each test builds the button, runs a frame so that it shows the stored
 * state, then taps it through real input. A flip must change the stored value and the picture
 * together.
 */
#include "shell/VibroButton.h"

#include "ShellUiFixture.h"
#include "shell/Settings.h"

namespace Harrowmint {
namespace {

const ButtonPicture OnPicture { Kiln::UiShape::Circle, { 0.3f, 0.85f, 0.45f, 1.0f } };
const ButtonPicture OffPicture { Kiln::UiShape::Ring, { 0.6f, 0.6f, 0.6f, 1.0f } };

class VibroButtonTest : public Testing::ShellUiFixture {
protected:
    // Left to each test to call, so that a value can be stored before the first frame reads it.
    void Build()
    {
        scene->Build([this] {
            Kiln::GameObject& canvas = MakeCanvas("Canvas");
            vibro = &MakeButton<VibroButton>(canvas, "Vibration");
            Kiln::GameObject& icon = Make("Icon", &vibro->Object());
            icon.AddComponent<Kiln::UiRect>();
            target = &icon.AddComponent<Kiln::Image>();
            // Keeps the icon out of the hit test, so the tap reaches the button that is its
            // parent.
            target->SetRaycastTarget(false);
            vibro->SetTargetImage(target);
            vibro->SetPictures(OnPicture, OffPicture);
        });
        RunFrames(1);
    }

    void ExpectPicture(const ButtonPicture& picture)
    {
        EXPECT_EQ(target->Shape(), picture.shape);
        EXPECT_EQ(target->Color(), picture.color);
    }

    // Taps, lets the frame's pulse play, and hands back what was played.
    std::vector<Kiln::HapticPreset> TapAndCollect()
    {
        // Drops pulses from earlier taps, so two flips in one test are counted separately.
        haptics.Clear();
        TapOn(*vibro);
        RunFrames(1);
        return haptics.Played();
    }

    VibroButton* vibro = nullptr;
    Kiln::Image* target = nullptr;
};

TEST_F(VibroButtonTest, FirstFrameShowsTheStoredState)
{
    Build();
    ExpectPicture(OnPicture);
}

TEST_F(VibroButtonTest, FirstFrameShowsOffWhenStoredOff)
{
    settings.SetInt("Vibration", 0);
    Build();
    ExpectPicture(OffPicture);
}

TEST_F(VibroButtonTest, EachFlipStoresShowsAndGivesExactlyOneTap)
{
    Build();
    const std::vector<Kiln::HapticPreset> one { Kiln::HapticPreset::LightImpact };

    // Nothing is stored at first, which counts as on, so the first flip stores 0 and the second
    // stores 1.
    EXPECT_EQ(TapAndCollect(), one);
    EXPECT_EQ(settings.GetInt("Vibration", -1), 0);
    ExpectPicture(OffPicture);

    EXPECT_EQ(TapAndCollect(), one);
    EXPECT_EQ(settings.GetInt("Vibration", -1), 1);
    ExpectPicture(OnPicture);
}

TEST_F(VibroButtonTest, NotInteractableStillFlipsWithOnlyTheSwitchOnTap)
{
    Build();
    int clicks = 0;
    vibro->OnClick.Subscribe([&] { ++clicks; });
    vibro->SetInteractable(false);

    // With the ordinary tap feedback refused, switching off is silent; the single pulse after the
    // next flip comes from switching on.
    EXPECT_TRUE(TapAndCollect().empty());
    EXPECT_FALSE(Settings::VibrationEnabled());
    ExpectPicture(OffPicture);

    EXPECT_EQ(TapAndCollect(), std::vector<Kiln::HapticPreset> { Kiln::HapticPreset::LightImpact });
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace Harrowmint
