#include "feedback/HospitalBoard.h"

#include "feedback/Words.h"

#include "core/Engine.h"
#include "economy/Hospital.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <string>

namespace Orv::Wardhopper {

void HospitalBoard::LateUpdate()
{
    if (!_hospital || !_camera || !_anchor || !_board)
        return;
    Refresh();
    const Kiln::Vector3 s = _camera->WorldToScreenPoint(_anchor->Transform().Position());
    const float width = static_cast<float>(_camera->ScreenWidth());
    const float height = static_cast<float>(_camera->ScreenHeight());
    const Kiln::Canvas* canvas = _board->OwnerCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Over a hospital near a side edge the board slides in along the edge rather than be cut by
    // it: it is read whole or not at all.
    const float halfWidth = _board->Size().x * 0.5f * scale;
    const float x = halfWidth * 2.0f < width ? std::clamp(s.x, halfWidth, width - halfWidth) : width * 0.5f;
    const Kiln::Vector2 at { x, s.y + _lift * scale };
    const float top = at.y + _board->Size().y * 0.5f * scale;
    // The top row stands in the safe area: below a notch by the notch's depth (at most half the
    // screen, as Kiln::SafeArea has it).
    const float notch = Engine().Ui().ScreenInsets().top;
    const float rowTop = height - (notch > 0.0f ? std::min(notch, height * 0.5f) : 0.0f);
    const bool onScreen
        = s.z > 0.0f && s.x >= 0.0f && s.x <= width && s.y >= 0.0f && top <= rowTop - _keepBelow * scale;
    if (_body && _body->ActiveSelf() != onScreen)
        _body->SetActive(onScreen);
    _onScreen = onScreen;
    if (onScreen)
        _board->SetScreenPosition(at);
}

void HospitalBoard::Refresh()
{
    const int level = _hospital->CurrentHospitalLevel();
    const int count = _hospital->CurrentPatientAmount();
    if (level == _shownLevel && count == _shownCount)
        return;
    _shownLevel = level;
    _shownCount = count;
    if (_levelText)
        _levelText->SetText((Words {} << "LEVEL " << level).View());
    if (_fill) {
        const int required = std::max(1, _hospital->RequairedPatientAmount());
        _fill->SetFillAmount(static_cast<float>(count) / static_cast<float>(required));
    }
}

} // namespace Orv::Wardhopper
