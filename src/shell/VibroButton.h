#pragma once
// VibroButton: the vibration switch. Each tap flips the stored switch (interactable or not) and
// shows the picture of the new state. Exactly one tap is felt per flip: the button's own tap when
// switching off (it is asked for while vibration is still on), an explicit one when switching on.
#include "math/Math.h"
#include "render/DrawList.h"
#include "shell/MyButton.h"

namespace Harrowmint {

// A picture as our images draw them: a shape in a colour.
struct ButtonPicture {
    Kiln::UiShape shape = Kiln::UiShape::Circle;
    Kiln::Color color;
};

class VibroButton : public MyButton {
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
