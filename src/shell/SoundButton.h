#pragma once
// SoundButton: the sound switch beside the vibration switch (a SwitchButton over the stored
// "Sound"); switching it on is answered by the tap sound.
#include "shell/SwitchButton.h"

namespace Harrowmint {

class SoundButton : public SwitchButton {
protected:
    bool IsOn() const override;
    void SetOn(bool on) override;
    void Acknowledge() override;
};

} // namespace Harrowmint
