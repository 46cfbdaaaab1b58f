#pragma once
// GameWindow: the in-game screen with the tap-to-play and settings buttons. Showing or hiding it
// pops the settings button in or out; the tap-to-play button is switched on and off by the level
// flow, not animated here.
#include "shell/CanvasBasedWindow.h"

namespace Harrowmint {

class MyButton;

class GameWindow : public CanvasBasedWindow {
public:
    void Enable(bool value, float delay, float duration) override;

    MyButton* TapToPlayButton() const { return _tapToPlayButton; }
    MyButton* SettingsButton() const { return _settingsButton; }

    // Scene data.
    void SetButtons(MyButton* tapToPlayButton, MyButton* settingsButton)
    {
        _tapToPlayButton = tapToPlayButton;
        _settingsButton = settingsButton;
    }

private:
    MyButton* _tapToPlayButton = nullptr;
    MyButton* _settingsButton = nullptr;
};

} // namespace Harrowmint
