#pragma once
// The settings panel's close button. The SettingButton that owns the panel listens to its OnClick.
#include "shell/MyButton.h"

namespace Harrowmint {

class HideSettingsButton : public MyButton { };

} // namespace Harrowmint
