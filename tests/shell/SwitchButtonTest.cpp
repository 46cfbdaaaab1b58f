// SwitchButton, over each switch of the settings panel: the first frame shows the stored state
// and stores nothing, each flip stores 1 or 0 under the switch's key, shows the new picture and
// gives exactly one answer, and a non-interactable switch still flips with only the switching-on
// answer and no click.
#include "shell/SwitchButton.h"

#include "ShellUiFixture.h"
#include "shell/Settings.h"
#include "shell/SoundButton.h"
#include "shell/VibroButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Harrowmint::ButtonPicture;
using Harrowmint::Settings;

const ButtonPicture OnPicture { Kiln::UiShape::Circle, { 0.3f, 0.85f, 0.45f, 1.0f } };
const ButtonPicture OffPicture { Kiln::UiShape::Ring, { 0.6f, 0.6f, 0.6f, 1.0f } };

// What sets one switch apart: its stored key, its reading in Settings, and the answer a flip
// gives (a light pulse, the tap sound), as the test's recording back end saw it.
struct Vibration {
    using Button = Harrowmint::VibroButton;
    using Answers = std::vector<Kiln::HapticPreset>;
    static constexpr const char* Key = "Vibration";
    static bool Enabled() { return Settings::VibrationEnabled(); }
    static Answers One() { return { Kiln::HapticPreset::LightImpact }; }
    static void Clear(Kiln::RecordingHaptics& haptics, Kiln::RecordingAudio&) { haptics.Clear(); }
    static Answers Collected(const Kiln::RecordingHaptics& haptics, const Kiln::RecordingAudio&)
    {
        return haptics.Played();
    }
};

struct Sound {
    using Button = Harrowmint::SoundButton;
    using Answers = std::vector<std::string>;
    static constexpr const char* Key = "Sound";
    static bool Enabled() { return Settings::SoundEnabled(); }
    static Answers One() { return { "ButtonTap" }; }
    static void Clear(Kiln::RecordingHaptics&, Kiln::RecordingAudio& audio) { audio.Clear(); }
    static Answers Collected(const Kiln::RecordingHaptics&, const Kiln::RecordingAudio& audio)
    {
        return audio.PlayedNames();
    }
};

template <class Switch> class SwitchButton : public Harrowmint::Testing::ShellUiFixture {
protected:
    using Button = typename Switch::Button;

    void Build()
    {
        scene->Build([this] {
            Kiln::GameObject& canvas = MakeCanvas("Canvas");
            button = &MakeButton<Button>(canvas, "Switch");
            Kiln::GameObject& icon = Make("Icon", &button->Object());
            icon.AddComponent<Kiln::UiRect>();
            target = &icon.AddComponent<Kiln::Image>();
            target->SetRaycastTarget(false);
            button->SetTargetImage(target);
            button->SetPictures(OnPicture, OffPicture);
        });
        RunFrames(1);
    }

    void ExpectPicture(const ButtonPicture& picture)
    {
        EXPECT_EQ(target->Shape(), picture.shape);
        EXPECT_EQ(target->Color(), picture.color);
    }

    int Stored() { return settings.GetInt(Switch::Key, -1); }

    // Taps the switch, lets the frame's answers play, and hands back what was played.
    typename Switch::Answers TapAndCollect()
    {
        Switch::Clear(haptics, audio);
        TapOn(*button);
        RunFrames(1);
        return Switch::Collected(haptics, audio);
    }

    Button* button = nullptr;
    Kiln::Image* target = nullptr;
};

struct SwitchName {
    template <class Switch> static std::string GetName(int) { return Switch::Key; }
};

using Switches = ::testing::Types<Vibration, Sound>;
TYPED_TEST_SUITE(SwitchButton, Switches, SwitchName);

TYPED_TEST(SwitchButton, FirstFrameShowsTheStoredState)
{
    this->Build();
    this->ExpectPicture(OnPicture);
    EXPECT_EQ(this->Stored(), -1) << "showing stores nothing";
}

TYPED_TEST(SwitchButton, FirstFrameShowsOffWhenStoredOff)
{
    this->settings.SetInt(TypeParam::Key, 0);
    this->Build();
    this->ExpectPicture(OffPicture);
}

TYPED_TEST(SwitchButton, EachFlipStoresShowsAndGivesExactlyOneAnswer)
{
    this->Build();
    EXPECT_EQ(this->TapAndCollect(), TypeParam::One()) << "switching off: the tap, asked for while still on";
    EXPECT_EQ(this->Stored(), 0);
    this->ExpectPicture(OffPicture);

    EXPECT_EQ(this->TapAndCollect(), TypeParam::One()) << "switching on: the switch's own answer";
    EXPECT_EQ(this->Stored(), 1);
    this->ExpectPicture(OnPicture);
}

TYPED_TEST(SwitchButton, NotInteractableStillFlipsWithOnlyTheSwitchOnAnswer)
{
    this->Build();
    int clicks = 0;
    this->button->OnClick.Subscribe([&] { ++clicks; });
    this->button->SetInteractable(false);

    EXPECT_TRUE(this->TapAndCollect().empty());
    EXPECT_EQ(this->Stored(), 0);
    EXPECT_FALSE(TypeParam::Enabled());
    this->ExpectPicture(OffPicture);

    EXPECT_EQ(this->TapAndCollect(), TypeParam::One());
    EXPECT_EQ(this->Stored(), 1);
    EXPECT_TRUE(TypeParam::Enabled());
    EXPECT_EQ(clicks, 0);
}

} // namespace
