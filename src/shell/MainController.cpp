/*
 * Runs a level from load to tap: the level manager's OnLevelLoaded resets the screens, then the
 * tap-to-play click marks the level started. The first load and NextLevel both go through the
 * current manager's LoadLevel, so they share that one handler. The scene UI and the level manager
 * controller must be set before Start runs; the fireworks effect may stay null.
 */
#include "shell/MainController.h"

#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "particles/ParticleEffect.h"
#include "scene/GameObject.h"
#include "shell/GameWindow.h"
#include "shell/Level.h"
#include "shell/LevelManagerBase.h"
#include "shell/LevelManagerController.h"
#include "shell/MyAdsManager.h"
#include "shell/MyAnalyticsManager.h"
#include "shell/MyButton.h"
#include "shell/SceneUI.h"
#include "shell/Statistics.h"
#include "shell/VictoryWindow.h"
#include "time/Time.h"

#include <string>

namespace Harrowmint {

void MainController::Awake()
{
    Engine().Time().SetTargetFrameRate(TargetFrameRate);
}

void MainController::Start()
{
    _levelManagerController->Initialize();
    _sceneUI->GameWindow()->TapToPlayButton()->OnClick.Subscribe(this, &MainController::StartLevel);
    // Subscribed before LoadLevel, so a manager that raises OnLevelLoaded inside that call is
    // still heard.
    _levelManagerController->Current()->OnLevelLoaded.Subscribe(this, &MainController::LevelManager_OnLevelLoaded);
    LoadLevel();
}

void MainController::LoadLevel()
{
    _levelManagerController->Current()->LoadLevel();
}

void MainController::LevelManager_OnLevelLoaded()
{
    if (_fireworksEffect) {
        _fireworksEffect->Stop();
        _fireworksEffect->Object().SetActive(false);
    }
    _sceneUI->VictoryWindow()->Enable(false, -1.0f, -1.0f);
    _sceneUI->GameWindow()->Enable(true, -1.0f, -1.0f);
    _sceneUI->GameWindow()->TapToPlayButton()->Object().SetActive(true);
    // The stored index counts from zero, so a fresh store reports "0".
    MyAnalyticsManager::LevelStart(std::to_string(Statistics::CurrentLevelIndex()), "default", "easy");
}

void MainController::StartLevel()
{
    _sceneUI->GameWindow()->TapToPlayButton()->Object().SetActive(false);
    // With no current level the tap only hides the button.
    if (Level* level = _levelManagerController->Current()->CurrentLevel())
        level->SetLevelStarted(true);
}

void MainController::NextLevel()
{
    // Saved first, because the callback may run inside InterstitialShow and start the next load
    // before that call returns.
    Orv::Wardhopper::MoneyHandler::SaveMoneyData();
    MyAdsManager::InterstitialShow([this] { InterstitialClosed(); }, NextLevelPlacement);
}

void MainController::InterstitialClosed()
{
    _levelManagerController->Current()->LoadLevel();
}

} // namespace Harrowmint
