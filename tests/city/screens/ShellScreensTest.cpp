#include "city/screens/ShellScreens.h"

#include "city/GameScenes.h"
#include "render/RenderWorld.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "shell/SettingButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace Orv::Wardhopper {
namespace {

// The in-game screen on a 540 x 960 phone whose notch and home bar take pixels at the edges.
class ShellScreensTest : public Kiln::Testing::EngineFixture {
protected:
    static constexpr float Width = 540.0f;
    static constexpr float Height = 960.0f;

    // The settings button's and the tap-to-play banner's rectangles once the screen is up, as
    // drawn at full size (the button pops in from nothing).
    struct Layout {
        Kiln::ScreenRect settings;
        Kiln::ScreenRect banner;
    };

    Layout LayOut(const Kiln::SafeAreaInsets& insets)
    {
        engine.Render().SetScreenSize(static_cast<int>(Width), static_cast<int>(Height));
        engine.Ui().SetScreenInsets(insets);
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        Harrowmint::GameWindow* game = nullptr;
        for (int frame = 0; frame < 600 && !(game && game->IsShown()); ++frame) {
            RunFrames(1);
            game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
        }
        EXPECT_TRUE(game && game->IsShown());
        RunSeconds(1.0f); // the button's pop is over
        Layout layout;
        if (!game)
            return layout;
        layout.settings = game->SettingsButton()->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle();
        for (Kiln::GameObject* child : game->TapToPlayButton()->Object().Children())
            for (Kiln::GameObject* grandchild : child->Children())
                if (grandchild->Name() == "Tap to play banner")
                    layout.banner = grandchild->GetComponent<Kiln::UiRect>()->ScreenRectangle();
        return layout;
    }
};

TEST_F(ShellScreensTest, TheNotchAndTheHomeBarCoverNoControl)
{
    const Kiln::SafeAreaInsets insets { 150.0f, 30.0f, 60.0f, 0.0f };
    const Layout layout = LayOut(insets);
    ASSERT_GT(layout.settings.Size().x, 10.0f);
    ASSERT_GT(layout.banner.Size().x, 10.0f);
    EXPECT_LE(layout.settings.max.y, Height - insets.top);
    EXPECT_LE(layout.settings.max.x, Width - insets.right);
    EXPECT_GE(layout.banner.min.y, insets.bottom);
}

TEST_F(ShellScreensTest, WithoutInsetsTheGearStandsInTheTopRow)
{
    const Layout layout = LayOut({});
    // In the top row: 195 canvas units right of the middle and 240 down from the top; half a
    // pixel each here.
    EXPECT_NEAR(layout.settings.Center().x, Width * 0.5f + 97.5f, 0.5f);
    EXPECT_NEAR(layout.settings.Center().y, Height - 120.0f, 0.5f);
}

} // namespace
} // namespace Orv::Wardhopper
