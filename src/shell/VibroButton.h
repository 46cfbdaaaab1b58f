#pragma once
// VibroButton: the vibration switch (a SwitchButton over the stored "Vibration"); switching it on
// is answered by a light pulse.
#include "shell/SwitchButton.h"

namespace Harrowmint {

class VibroButton : public SwitchButton {
protected:
    bool IsOn() const override;
    void SetOn(bool on) override;
    void Acknowledge() override;
};

} // namespace Harrowmint
