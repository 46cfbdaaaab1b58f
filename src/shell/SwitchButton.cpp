/*
 * Flips a switch on a click and shows the matching picture; subclasses supply the storage.
 */
#include "shell/SwitchButton.h"

#include "ui/Image.h"

namespace Harrowmint {

void SwitchButton::Start()
{
    ShowState(IsOn());
}

void SwitchButton::ClickButton()
{
    // Runs before the flip, so its tap sound is requested under the old setting.
    MyButton::ClickButton();
    const bool on = !IsOn();
    SetOn(on);
    if (on)
        Acknowledge();
    ShowState(on);
}

void SwitchButton::ShowState(bool on)
{
    if (!_targetImage)
        return;
    const ButtonPicture& picture = on ? _onImage : _offImage;
    _targetImage->SetShape(picture.shape);
    _targetImage->SetColor(picture.color);
}

} // namespace Harrowmint
