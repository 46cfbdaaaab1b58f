// Escape on a desktop and the phone's Back key close the settings panel of the game as the city
// builds it; with nothing open they do nothing. Keys arrive as SDL events through the same path
// the window loop feeds, or injected like touches.
#include "city/GameScenes.h"
#include "input/Input.h"
#include "render/RenderWorld.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/Level.h"
#include "shell/LevelManagerBase.h"
#include "shell/LevelManagerController.h"
#include "shell/SettingButton.h"
#include "shell/VibroButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"
#include "ui/CanvasGroup.h"
#include "ui/UiRect.h"

#include <SDL.h>

namespace Harrowmint {
namespace {

SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}

class SettingsBackKeyTest : public Kiln::Testing::EngineFixture {
protected:
    SettingsBackKeyTest()
    {
        Orv::Wardhopper::Testing::UseShippedCity(context);
        // A player who has had the first-run tutorial: these tests are about the settings panel.
        settings.SetInt("IsTutorialComplete", 1);
        Orv::Wardhopper::RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(Orv::Wardhopper::BootSceneBuildIndex);
    }

    // Runs until the tap-to-play screen takes taps and the gear has popped in.
    void RunUntilTheGearIsUp()
    {
        for (int frame = 0; frame < 600; ++frame) {
            RunFrames(1);
            game = engine.Scenes().FindObjectOfType<GameWindow>();
            if (game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()
                && game->WindowCanvasGroup()->Interactable())
                break;
        }
        ASSERT_NE(game, nullptr);
        RunSeconds(0.6f);
        settingsButton = dynamic_cast<SettingButton*>(game->SettingsButton());
        ASSERT_NE(settingsButton, nullptr);
        auto* vibro = engine.Scenes().FindObjectOfType<VibroButton>();
        ASSERT_NE(vibro, nullptr);
        panel = vibro->Object().GetComponentInParent<Kiln::CanvasGroup>();
        ASSERT_NE(panel, nullptr);
    }

    void OpenThePanel()
    {
        touch.Tap(settingsButton->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
        RunSeconds(0.4f);
        ASSERT_TRUE(settingsButton->IsActivated());
        ASSERT_TRUE(panel->BlocksRaycasts());
    }

    void Send(const SDL_Event& event)
    {
        const Kiln::RenderWorld& screen = engine.Render();
        engine.Input().HandleSdlEvent(event, screen.ScreenWidth(), screen.ScreenHeight());
    }

    bool LevelStarted() const
    {
        auto* controller = engine.Scenes().FindObjectOfType<LevelManagerController>();
        return controller && controller->Current()->CurrentLevel()->LevelStarted();
    }

    Kiln::Testing::TouchScript touch { engine };
    GameWindow* game = nullptr;
    SettingButton* settingsButton = nullptr;
    Kiln::CanvasGroup* panel = nullptr;
};

TEST_F(SettingsBackKeyTest, EscapeAndTheBackKeyCloseTheOpenPanel)
{
    RunUntilTheGearIsUp();
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
    };
    const Case cases[] = {
        { "Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE },
        { "phone's Back", SDL_SCANCODE_AC_BACK, SDLK_AC_BACK },
        // Some phones report only the key code.
        { "Back by key code", SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK },
    };
    for (const Case& c : cases) {
        OpenThePanel();
        Send(KeyDown(c.scancode, c.sym));
        RunFrames(1);
        EXPECT_FALSE(settingsButton->IsActivated()) << c.name;
        RunSeconds(0.4f);
        EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f) << c.name;
        EXPECT_FALSE(panel->BlocksRaycasts()) << c.name;
    }
    // The panel closed; the game underneath did not start.
    EXPECT_TRUE(game->TapToPlayButton()->Object().ActiveSelf());
    EXPECT_FALSE(LevelStarted());
}

TEST_F(SettingsBackKeyTest, InjectedBackClosesItToo)
{
    RunUntilTheGearIsUp();
    OpenThePanel();
    engine.Input().InjectKeyPress(Kiln::Key::Back);
    RunFrames(1);
    EXPECT_FALSE(settingsButton->IsActivated());
}

TEST_F(SettingsBackKeyTest, WithNothingOpenBackDoesNothing)
{
    RunUntilTheGearIsUp();
    haptics.Clear();
    Send(KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
    engine.Input().InjectKeyPress(Kiln::Key::Back);
    RunSeconds(0.4f);
    EXPECT_FALSE(settingsButton->IsActivated());
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
    EXPECT_TRUE(game->TapToPlayButton()->Object().ActiveSelf());
    EXPECT_FALSE(LevelStarted());
    EXPECT_TRUE(haptics.Played().empty());

    // A press while closed is not kept for later: opening afterwards leaves the panel open.
    OpenThePanel();
    RunFrames(2);
    EXPECT_TRUE(settingsButton->IsActivated());
}

TEST_F(SettingsBackKeyTest, HeldKeyRepeatsAndOtherKeysLeaveThePanelOpen)
{
    RunUntilTheGearIsUp();
    OpenThePanel();
    Send(KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true));
    Send(KeyDown(SDL_SCANCODE_A, SDLK_a));
    Send(KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE));
    RunFrames(2);
    EXPECT_TRUE(settingsButton->IsActivated());
    EXPECT_TRUE(panel->BlocksRaycasts());
}

} // namespace
} // namespace Harrowmint
