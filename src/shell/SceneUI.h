#pragma once
// SceneUI: holds the three screens and hides them all on its first frame, so the level flow
// starts from a clean screen whatever the scene left visible.
#include "scene/Component.h"

namespace Harrowmint {

class GameWindow;
class LosingWindow;
class VictoryWindow;

class SceneUI : public Kiln::Component {
public:
    void Start() override;

    // Enable(false, -1, -1) on the game, victory and losing windows, in that order.
    void HideAll();
    // Switches the three windows' scene objects on or off.
    void SetActiveAllWindow(bool value);

    Harrowmint::GameWindow* GameWindow() const { return _gameWindow; }
    Harrowmint::VictoryWindow* VictoryWindow() const { return _victoryWindow; }
    Harrowmint::LosingWindow* LosingWindow() const { return _losingWindow; }

    // Scene data.
    void SetWindows(Harrowmint::GameWindow* game, Harrowmint::VictoryWindow* victory, Harrowmint::LosingWindow* losing)
    {
        _gameWindow = game;
        _victoryWindow = victory;
        _losingWindow = losing;
    }

private:
    Harrowmint::GameWindow* _gameWindow = nullptr;
    Harrowmint::VictoryWindow* _victoryWindow = nullptr;
    Harrowmint::LosingWindow* _losingWindow = nullptr;
};

} // namespace Harrowmint
