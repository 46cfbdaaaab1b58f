#pragma once
// LosingWindow: the level-failed screen. Showing or hiding it pops the restart button.
#include "shell/CanvasBasedWindow.h"

namespace Harrowmint {

class MyButton;

class LosingWindow : public CanvasBasedWindow {
public:
    void Enable(bool value, float delay, float duration) override;

    MyButton* RestartButton() const { return _restartButton; }

    // Scene data.
    void SetRestartButton(MyButton* button) { _restartButton = button; }

private:
    MyButton* _restartButton = nullptr;
};

} // namespace Harrowmint
