#include "shell/VibroButton.h"

#include "feedback/MyVibration.h"
#include "shell/Settings.h"
#include "ui/Image.h"

namespace Harrowmint {

void VibroButton::Start()
{
    ShowState(Settings::VibrationEnabled());
}

void VibroButton::ClickButton()
{
    MyButton::ClickButton();
    const bool on = !Settings::VibrationEnabled();
    Settings::SetVibrationEnabled(on);
    if (on)
        Orv::Wardhopper::MyVibration::Haptic(Orv::Wardhopper::MyHapticTypes::LightImpact);
    ShowState(on);
}

void VibroButton::ShowState(bool on)
{
    if (!_targetImage)
        return;
    const ButtonPicture& picture = on ? _onImage : _offImage;
    _targetImage->SetShape(picture.shape);
    _targetImage->SetColor(picture.color);
}

} // namespace Harrowmint
