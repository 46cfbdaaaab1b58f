#pragma once
// VictoryWindow: the level-completed screen. Showing or hiding it pops the continue button; while
// the window component is enabled it also writes "LEVEL n COMPLETED", n being the stored player
// level minus one (the level just finished).
#include "shell/CanvasBasedWindow.h"

namespace Kiln {
class TextLabel;
}

namespace Harrowmint {

class MyButton;

class VictoryWindow : public CanvasBasedWindow {
public:
    void Enable(bool value, float delay, float duration) override;

    MyButton* ContinueButton() const { return _continueButton; }

    // Scene data.
    void SetContinueButton(MyButton* button) { _continueButton = button; }
    void SetCompletedLevelNumberText(Kiln::TextLabel* label) { _completedLevelNumberText = label; }

private:
    MyButton* _continueButton = nullptr;
    Kiln::TextLabel* _completedLevelNumberText = nullptr;
};

} // namespace Harrowmint
