#pragma once
// The real game (boot scene, then the shipped city) in the shared fixture's engine, run frame by
// frame through the app's frame hooks; and the game's executable run as a player would start it.
#include "FrameHook.h"

#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"
#include "support/ShippedCity.h"
#include "ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Orv::Wardhopper::App::Testing {

class GameRun : public Kiln::Testing::EngineFixture {
protected:
    GameRun()
    {
        // Returning players: the tap goes straight to the city.
        settings.SetInt("IsTutorialComplete", 1);
        Wardhopper::Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    // One frame with the hooks around it; false once a hook ends the run.
    bool Frame(float dt = FrameTime) { return RunHookedFrame(engine, dt, hooks) < 0; }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds, at most `frames`.
    bool FramesUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Frame();
        return done();
    }

    const CityParts* City() const
    {
        const CityAssets* assets = engine.Scenes().FindObjectOfType<CityAssets>();
        return assets && assets->City().root ? &assets->City() : nullptr;
    }

    // Frames until "TAP TO PLAY" takes taps; true when it does.
    bool WaitForTapToPlay()
    {
        return FramesUntil(
            [&] {
                const auto* game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
                return game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()
                    && game->WindowCanvasGroup()->Interactable();
            },
            600);
    }

    std::vector<FrameHook*> hooks;
};

using Wardhopper::Testing::GameResult;
using Wardhopper::Testing::ReadFile;
using Wardhopper::Testing::RunGame;
using Wardhopper::Testing::TempFolder;
using Wardhopper::Testing::WithoutWallTime;

} // namespace Orv::Wardhopper::App::Testing
