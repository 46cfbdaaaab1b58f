// The sounds of the game as it ships: the city's sound player is made with the level and hears
// the city's money counter, the tap that starts play is heard, and the settings panel's switch
// (stored under "Sound") silences the whole game.
#include "city/GameScenes.h"
#include "economy/MoneyHandler.h"
#include "feedback/SoundPlayer.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "shell/SoundButton.h"
#include "shell/SoundKind.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"
#include "ui/CanvasGroup.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

// Boots the game through its registered scenes and plays it by touch, checking the names of the
// sounds the audio recorded. The constructor loads the boot scene and runs frames until the
// tap-to-play button accepts input, leaving the window in game for the tests to tap. Each test
// clears the recorded sounds once its set-up is done, so only what follows is counted.
class SoundsInTheCityTest : public Kiln::Testing::EngineFixture {
protected:
    SoundsInTheCityTest()
    {
        // Set before any scene loads, because the tutorial reads this value as it starts and would
        // otherwise play.
        settings.SetInt("IsTutorialComplete", 1);
        Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
        // Gives up after 600 frames rather than hanging; the tests assert the button is up before
        // using game.
        for (int frame = 0; frame < 600 && !TapToPlayIsUp(); ++frame)
            RunFrames(1);
    }

    bool TapToPlayIsUp()
    {
        // Looked up afresh on every call, since the window may not exist until a later scene has
        // loaded.
        game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
        return game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()
            && game->WindowCanvasGroup()->Interactable();
    }

    void TapOn(Kiln::Component& element)
    {
        touch.Tap(element.Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
    }

    int Heard(SoundKind kind) const
    {
        const std::vector<std::string> names = audio.PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), std::string(ToString(kind))));
    }

    Harrowmint::GameWindow* game = nullptr;
    Kiln::Testing::TouchScript touch { engine };
};

TEST_F(SoundsInTheCityTest, TheCityHearsItsMoneyCounterAndTheTapThatStartsPlay)
{
    ASSERT_TRUE(TapToPlayIsUp());
    SoundPlayer* player = engine.Scenes().FindObjectOfType<SoundPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Object().Name(), "Sounds");
    EXPECT_EQ(audio.ClipCount(), AllSoundKinds.size()) << "made once, with the level";

    audio.Clear();
    TapOn(*game->TapToPlayButton());
    EXPECT_EQ(Heard(SoundKind::ButtonTap), 1);

    MoneyHandler::AddMoney(35);
    // Long enough for the coins to finish their flight and land.
    RunSeconds(1.1f);
    EXPECT_EQ(Heard(SoundKind::Payment), 1);
    EXPECT_GE(Heard(SoundKind::CoinLanding), 1) << "the coins of the counter at the top";
    EXPECT_EQ(audio.ClipCount(), AllSoundKinds.size()) << "nothing made during play";
}

TEST_F(SoundsInTheCityTest, TheSettingsPanelsSwitchSilencesTheGame)
{
    ASSERT_TRUE(TapToPlayIsUp());
    RunSeconds(0.6f); // the gear has popped in
    TapOn(*game->SettingsButton());
    RunSeconds(0.4f);
    auto* soundSwitch = engine.Scenes().FindObjectOfType<Harrowmint::SoundButton>();
    ASSERT_NE(soundSwitch, nullptr);
    TapOn(*soundSwitch);
    ASSERT_EQ(settings.GetInt("Sound", -1), 0);

    // Drops the taps that opened the panel and turned the sound off, so the list checked below
    // starts empty.
    audio.Clear();
    MoneyHandler::AddMoney(35);
    RunSeconds(1.1f);
    TapOn(*soundSwitch);
    EXPECT_EQ(settings.GetInt("Sound", -1), 1);
    // Comparing the whole list, not a count, shows that the payment and its coins left nothing
    // behind and were not played late once sound came back.
    EXPECT_EQ(audio.PlayedNames(), (std::vector<std::string> { "ButtonTap" }))
        << "nothing while off; switching on is heard";
}

} // namespace
} // namespace Orv::Wardhopper
