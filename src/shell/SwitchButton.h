#pragma once
// SwitchButton: a button that flips a stored on/off switch of the settings panel and shows the
// picture of the new state (the vibration and sound switches). Each tap flips the switch,
// interactable or not. Exactly one answer is given per flip: the button's own tap when switching
// off (it is asked for while the switch is still on), the switch's own Acknowledge when switching
// on.
#include "math/Math.h"
#include "render/DrawList.h"
#include "shell/MyButton.h"

namespace Harrowmint {

// A picture as our images draw them: a shape in a colour.
struct ButtonPicture {
    Kiln::UiShape shape = Kiln::UiShape::Circle;
    Kiln::Color color;
};

class SwitchButton : public MyButton {
public:
    // Shows the picture of the stored state.
    void Start() override;

    // Scene data.
    void SetTargetImage(Kiln::Image* image) { _targetImage = image; }
    void SetPictures(const ButtonPicture& onImage, const ButtonPicture& offImage)
    {
        _onImage = onImage;
        _offImage = offImage;
    }

protected:
    void ClickButton() override;

    // The stored switch, and the answer that tells the player it just came on.
    virtual bool IsOn() const = 0;
    virtual void SetOn(bool on) = 0;
    virtual void Acknowledge() = 0;

private:
    void ShowState(bool on);

    Kiln::Image* _targetImage = nullptr;
    ButtonPicture _onImage;
    ButtonPicture _offImage;
};

} // namespace Harrowmint
