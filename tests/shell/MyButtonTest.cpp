/*
 * Checks the game's button from the outside: how its scale moves when it is shown or hidden, and
 * what happens to taps, haptics and colour when it refuses input. The fixture puts one button on a
 * canvas and counts its clicks. Scale tests step the engine a frame at a time and keep the
 * extremes, while input tests send taps through the UI's hit test and then read the click count
 * and the recorded haptics.
 */
#include "shell/MyButton.h"

#include "ShellUiFixture.h"
#include "shell/Settings.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>

namespace Harrowmint {
namespace {

class MyButtonTest : public Testing::ShellUiFixture {
protected:
    MyButtonTest()
    {
        Kiln::GameObject& canvas = MakeCanvas("Canvas");
        button = &MakeButton<MyButton>(canvas, "Play");
        button->OnClick.Subscribe([this] { ++clicks; });
    }

    // Reads x alone, so a check made through it says nothing of y or z.
    float Scale() const { return button->Transform().LocalScale().x; }

    // Runs `seconds` and gives the largest and smallest uniform scale seen at frame ends.
    std::pair<float, float> RunAndWatchScale(float seconds)
    {
        // Both extremes start from the scale before the first frame, so a starting value that is
        // never exceeded or undercut is itself reported.
        float high = Scale(), low = Scale();
        // Adding 0.5 rounds to the nearest whole frame instead of truncating: 0.25 s gives 15
        // frames and 0.35 s gives 21.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            high = std::max(high, Scale());
            low = std::min(low, Scale());
        }
        return { high, low };
    }

    MyButton* button = nullptr;
    int clicks = 0;
};

TEST_F(MyButtonTest, ShowPopsInThroughOneAndAQuarter)
{
    // Starts from nothing, so the 1.25 peak has to come from the pop and not from the scale the
    // button was built with.
    button->Transform().SetLocalScale(Kiln::Vector3 { 0.0f });
    button->Show(true);
    EXPECT_TRUE(button->IsShown());
    auto [high, low] = RunAndWatchScale(0.25f);
    EXPECT_NEAR(high, 1.25f, 1e-3f);
    // The peak equals the current scale, so after 15 frames the button stands at the top of the
    // pop and has not begun to settle.
    EXPECT_NEAR(Scale(), 1.25f, 1e-3f);
    RunAndWatchScale(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(button->Transform().LocalScale().z, 1.0f);
}

TEST_F(MyButtonTest, ShowFalsePopsAboveFullSizeOnTheWayOut)
{
    button->Show(false);
    EXPECT_FALSE(button->IsShown());
    auto [high, low] = RunAndWatchScale(0.6f);
    EXPECT_NEAR(high, 1.25f, 1e-3f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(MyButtonTest, ShowDuringAShowKillsItAndPopsFromWhereItStands)
{
    button->Show(false);
    RunAndWatchScale(0.35f); // into the shrinking step
    // At 21 frames the hide is past its peak. The two asserts below prove that: under 1.2 rules
    // out the 1.25 top, and over 0.05 rules out a hide that has already finished.
    const float midway = Scale();
    ASSERT_GT(midway, 0.05f);
    ASSERT_LT(midway, 1.2f);

    button->Show(true);
    EXPECT_TRUE(button->IsShown());
    auto [high, low] = RunAndWatchScale(0.6f);
    // The killed hide never finishes: the scale climbs from where it stood, never reaching 0.
    EXPECT_GE(low, midway - 1e-4f);
    EXPECT_NEAR(high, 1.25f, 1e-3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(MyButtonTest, TapRaisesOnClickWithOneLightTap)
{
    TapOn(*button);
    EXPECT_EQ(clicks, 1);
    RunFrames(1);
    // Compares the whole list, so a second haptic or a different preset fails as well as a missing
    // one.
    EXPECT_EQ(haptics.Played(), std::vector<Kiln::HapticPreset> { Kiln::HapticPreset::LightImpact });
}

TEST_F(MyButtonTest, TapWithVibrationOffClicksSilently)
{
    Settings::SetVibrationEnabled(false);
    TapOn(*button);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(haptics.Played().empty());
}

TEST_F(MyButtonTest, NotInteractableDropsTapsAndGreysTheImage)
{
    Kiln::Image& image = *button->Object().GetComponent<Kiln::Image>();
    button->SetInteractable(false);
    EXPECT_EQ(image.Color(), (Kiln::Color { 0.5f, 0.5f, 0.5f, 1.0f }));
    TapOn(*button);
    // The extra frame gives a late haptic time to appear before the list is checked for being
    // empty.
    RunFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(haptics.Played().empty());

    button->SetInteractable(true);
    EXPECT_EQ(image.Color(), (Kiln::Color { 1.0f, 1.0f, 1.0f, 1.0f }));
    TapOn(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MyButtonTest, GreyShadesAColouredFaceAndGivesItBack)
{
    Kiln::GameObject& canvas = MakeCanvas("Shop");
    Kiln::GameObject& object = Make("Buy", &canvas);
    object.AddComponent<Kiln::UiRect>();
    object.AddComponent<Kiln::Image>().SetColor({ 0.2f, 0.8f, 0.4f, 0.9f });
    object.AddComponent<Kiln::Button>();
    MyButton& buy = object.AddComponent<MyButton>();
    buy.SetInteractable(false);
    // Grey halves red, green and blue and keeps alpha: 0.2, 0.8, 0.4 become 0.1, 0.4, 0.2, with
    // 0.9 untouched.
    EXPECT_EQ(object.GetComponent<Kiln::Image>()->Color(), (Kiln::Color { 0.1f, 0.4f, 0.2f, 0.9f }));
    buy.SetInteractable(true);
    EXPECT_EQ(object.GetComponent<Kiln::Image>()->Color(), (Kiln::Color { 0.2f, 0.8f, 0.4f, 0.9f }));
}

// A button that is only a label while it refuses lets presses through to what lies under it;
// accepting again it takes them, and a part that never took touches still takes none.
TEST_F(MyButtonTest, ARefusedLabelButtonLetsTouchesThroughUntilItAcceptsAgain)
{
    Kiln::Image& image = *button->Object().GetComponent<Kiln::Image>();
    Kiln::GameObject& badge = Make("Badge", &button->Object());
    badge.AddComponent<Kiln::UiRect>();
    Kiln::Image& badgeImage = badge.AddComponent<Kiln::Image>();
    // Turned off before the button ever refuses, so that accepting again can be seen not to switch
    // it on.
    badgeImage.SetRaycastTarget(false);
    const Kiln::Vector2 at = button->Object().GetComponent<Kiln::UiRect>()->ScreenPosition();

    button->SetInteractable(false);
    EXPECT_TRUE(engine.Ui().IsPointerOverUi(at)) << "without the switch a refused button still takes presses";
    button->SetRefusedLetsTouchesThrough(true);
    // The button is already refusing, but the call is repeated so that a refusal is applied with
    // the switch on.
    button->SetInteractable(false);
    EXPECT_FALSE(engine.Ui().IsPointerOverUi(at));
    EXPECT_EQ(image.Color(), (Kiln::Color { 0.5f, 0.5f, 0.5f, 1.0f })) << "still drawn, grey";
    button->SetInteractable(true);
    EXPECT_TRUE(engine.Ui().IsPointerOverUi(at));
    EXPECT_FALSE(badgeImage.RaycastTarget());
    TapOn(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MyButtonTest, ImageAddedAfterCreationIsFoundBySetInteractable)
{
    Kiln::GameObject& canvas = MakeCanvas("Late");
    Kiln::GameObject& object = Make("Late button", &canvas);
    MyButton& late = object.AddComponent<MyButton>();
    // The image arrives after the button component, so a lookup made once at the button's creation
    // would miss it.
    Kiln::Image& image = object.AddComponent<Kiln::Image>();
    late.SetInteractable(false);
    EXPECT_EQ(image.Color(), (Kiln::Color { 0.5f, 0.5f, 0.5f, 1.0f }));
}

} // namespace
} // namespace Harrowmint
