#pragma once
// SoundButton: the sound switch, beside the vibration switch. Each tap flips the stored switch
// (interactable or not) and shows the picture of the new state. Exactly one tap is heard per flip:
// the button's own tap sound when switching off (it is asked for while sound is still on), an
// explicit one when switching on.
#include "shell/MyButton.h"
#include "shell/VibroButton.h"

namespace Harrowmint {

class SoundButton : public MyButton {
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

private:
    void ShowState(bool on);

    Kiln::Image* _targetImage = nullptr;
    ButtonPicture _onImage;
    ButtonPicture _offImage;
};

} // namespace Harrowmint
