/*
 * Applies one change to the three windows in turn, skipping those the scene has not set.
 */
#include "shell/SceneUI.h"

#include "scene/GameObject.h"
#include "shell/GameWindow.h"
#include "shell/LosingWindow.h"
#include "shell/VictoryWindow.h"

namespace Harrowmint {

void SceneUI::Start()
{
    HideAll();
}

void SceneUI::HideAll()
{
    if (_gameWindow)
        _gameWindow->Enable(false, -1.0f, -1.0f);
    if (_victoryWindow)
        _victoryWindow->Enable(false, -1.0f, -1.0f);
    if (_losingWindow)
        _losingWindow->Enable(false, -1.0f, -1.0f);
}

// Works on the scene objects themselves, whereas HideAll goes through each window's own Enable.
void SceneUI::SetActiveAllWindow(bool value)
{
    if (_gameWindow)
        _gameWindow->Object().SetActive(value);
    if (_victoryWindow)
        _victoryWindow->Object().SetActive(value);
    if (_losingWindow)
        _losingWindow->Object().SetActive(value);
}

} // namespace Harrowmint
