#include "shell/SoundButton.h"

#include "feedback/Sounds.h"
#include "shell/Settings.h"
#include "ui/Image.h"

namespace Harrowmint {

void SoundButton::Start()
{
    ShowState(Settings::SoundEnabled());
}

void SoundButton::ClickButton()
{
    MyButton::ClickButton();
    const bool on = !Settings::SoundEnabled();
    Settings::SetSoundEnabled(on);
    if (on)
        Orv::Wardhopper::Sounds::Play(Orv::Wardhopper::SoundKind::ButtonTap);
    ShowState(on);
}

void SoundButton::ShowState(bool on)
{
    if (!_targetImage)
        return;
    const ButtonPicture& picture = on ? _onImage : _offImage;
    _targetImage->SetShape(picture.shape);
    _targetImage->SetColor(picture.color);
}

} // namespace Harrowmint
