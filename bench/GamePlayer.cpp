/*
 * Plays the game by script: the constructor prepares settings and scenes but runs no frame, and
 * game time moves only through Frames. Press, Move and Release just inject input, so the caller
 * must run frames after them, while Tap and TapToPlay run their own.
 */
#include "GamePlayer.h"

#include "city/GameScenes.h"
#include "city/layout/CityLayoutSource.h"
#include "input/Input.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "ui/CanvasGroup.h"
#include "ui/UiRect.h"

#include <stdexcept>
#include <string>

namespace Bench {

GamePlayer::GamePlayer()
{
    world.context.Get<Orv::Wardhopper::CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
    // A returning player: the first-run tutorial would keep the car shut.
    world.settings.SetInt("IsTutorialComplete", 1);
    // Comes before the scenes are registered and loaded, so the clock's closer is in ahead of
    // anything they add.
    clock.Install(world.engine);
    Orv::Wardhopper::RegisterGameScenes(world.engine.Scenes());
    world.engine.Scenes().LoadScene(Orv::Wardhopper::BootSceneBuildIndex);
}

void GamePlayer::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        world.engine.Frame(FrameTime);
}

void GamePlayer::TapToPlay()
{
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        const auto* game = world.engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
        // A null window means keep waiting; the later tests rely on that one coming first.
        if (!game || !game->TapToPlayButton()->Object().ActiveInHierarchy() || !game->IsShown()
            || !game->WindowCanvasGroup()->Interactable())
            continue;
        // The whole screen is the button; its middle is away from the settings gear.
        Tap(game->TapToPlayButton()->Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
        // Tap has run three frames by now, two held and one after the lift.
        if (game->TapToPlayButton()->Object().ActiveInHierarchy())
            throw std::runtime_error("GamePlayer: the tap on TAP TO PLAY did not start the level");
        return;
    }
    throw std::runtime_error("GamePlayer: TAP TO PLAY never came up");
}

void GamePlayer::Press(Kiln::Vector2 at, int finger)
{
    world.engine.Input().InjectBegin(finger, at);
}

void GamePlayer::Move(Kiln::Vector2 to, int finger)
{
    world.engine.Input().InjectMove(finger, to);
}

void GamePlayer::Release(Kiln::Vector2 at, int finger)
{
    world.engine.Input().InjectEnd(finger, at);
}

void GamePlayer::Tap(Kiln::Vector2 at, int frames)
{
    Press(at);
    // With frames at 0, press and release would both land before the same frame.
    Frames(frames);
    Release(at);
    Frames(1);
}

} // namespace Bench
