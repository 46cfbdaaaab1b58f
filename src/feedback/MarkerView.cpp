#include "feedback/MarkerView.h"

#include "core/Engine.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "time/Time.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace Orv::Wardhopper {

void MarkerView::Init(Kiln::GameObject* target, Kiln::Camera* camera, Kiln::Vector2 canvasSize)
{
    _target = target;
    _camera = camera;
    Fit(canvasSize);
    Place();
}

void MarkerView::Fit(Kiln::Vector2 canvasSize)
{
    if (_camera)
        _fittedScreen = { static_cast<float>(_camera->ScreenWidth()), static_cast<float>(_camera->ScreenHeight()) };
    _fittedInsets = Engine().Ui().ScreenInsets();
    const Kiln::Vector2 bg = BackgroundPixels();
    _screenSize = { canvasSize.x - 0.3f * bg.x, canvasSize.y - 0.3f * bg.y };
    // Held inside what a notch or the system's bars leave of the screen, as the controls are
    // (each edge at most half the screen, as Kiln::SafeArea has it).
    const auto clear = [](float pixels, float side) { return pixels > 0.0f ? std::min(pixels, side * 0.5f) : 0.0f; };
    _xMin = clear(_fittedInsets.left, canvasSize.x) + 0.45f * bg.x;
    _xMax = _screenSize.x - 0.15f * bg.x - clear(_fittedInsets.right, canvasSize.x);
    _yMin = clear(_fittedInsets.bottom, canvasSize.y) + 0.45f * bg.y;
    _yMax = _screenSize.y - 0.15f * bg.y - clear(_fittedInsets.top, canvasSize.y);
    const Kiln::Canvas* canvas = _BGRect ? _BGRect->OwnerCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    _keepOutLeft = canvasSize.x * 0.5f + _keepOut.left * scale;
    _keepOutRight = canvasSize.x * 0.5f + _keepOut.right * scale;
    _keepOutBottom = canvasSize.y - clear(_fittedInsets.top, canvasSize.y) - _keepOut.belowTop * scale;
}

void MarkerView::Refresh()
{
    _refreshedFrame = Engine().Time().FrameCount();
    Place();
}

void MarkerView::LateUpdate()
{
    if (_refreshedFrame != Engine().Time().FrameCount())
        Place();
}

void MarkerView::Place()
{
    if (!_target || !_camera)
        return;
    // The bounds were made for the screen the marker was pointed on; after a resize they would
    // pin the marker inside the old screen.
    const Kiln::Vector2 screen { static_cast<float>(_camera->ScreenWidth()), static_cast<float>(_camera->ScreenHeight()) };
    if (screen != _fittedScreen || !(Engine().Ui().ScreenInsets() == _fittedInsets))
        Fit(screen);
    Kiln::Vector3 p = _target->Transform().Position();
    const Kiln::Vector3 c = _camera->Transform().Position();
    const Kiln::Vector3 f = _camera->Transform().Forward();
    const Kiln::Vector3 v = p - c;
    // Behind the camera (or level with it) a pinhole projection mirrors the point; keep its
    // sideways part and put it a hair in front instead, so it lands far out on its own side.
    const float ahead = glm::dot(f, v);
    if (ahead <= 0.0f)
        p = c + v - 1.01f * ahead * f;
    const Kiln::Vector3 s = _camera->WorldToScreenPoint(p);
    _inScreenPosition = s;
    const float lifted = s.y + _offset.y;
    // Clamped by hand rather than with std::clamp: a target on the camera itself projects to NaN,
    // and max/min then settle on a bound instead of passing NaN to the layout.
    const float x = std::min(_xMax, std::max(_xMin, s.x));
    float y = std::min(_yMax, std::max(_yMin, lifted));
    if (_keepOut.belowTop > 0.0f) {
        const float half = DiscPixels() * 0.5f;
        if (x + half > _keepOutLeft && x - half < _keepOutRight && y + half > _keepOutBottom)
            y = std::max(_yMin, _keepOutBottom - half);
    }
    _placed = { x, y };
    _atEdge = !(x == s.x && y == lifted);
    if (Kiln::UiRect* rect = OwnRect())
        rect->SetScreenPosition(_placed);
    ShowArrow(_atEdge, Kiln::Vector2 { s.x, lifted } - _placed);
}

void MarkerView::ShowArrow(bool atEdge, Kiln::Vector2 toward)
{
    if (!_arrow)
        return;
    Kiln::GameObject& arrow = _arrow->Object();
    const bool shown = atEdge && glm::dot(toward, toward) > 0.0f;
    if (arrow.ActiveSelf() != shown)
        arrow.SetActive(shown);
    if (!shown)
        return;
    const Kiln::Vector2 direction = glm::normalize(toward);
    // The arrow shape points up unturned.
    _arrow->SetRotation(std::atan2(direction.y, direction.x) - std::numbers::pi_v<float> * 0.5f);
    if (Kiln::UiRect* rect = _arrow->Rect())
        rect->SetAnchoredPosition(direction * _arrowDistance);
}

void MarkerView::SetKinds(Kiln::Image* disc, std::vector<Kiln::GameObject*> icons, std::vector<Kiln::Color> colors)
{
    _disc = disc;
    _kindIcons = std::move(icons);
    _kindColors = std::move(colors);
    ShowKind(0);
}

void MarkerView::ShowKind(std::size_t kind)
{
    if (_kindIcons.empty())
        return;
    _kind = kind < _kindIcons.size() ? kind : 0;
    for (std::size_t i = 0; i < _kindIcons.size(); ++i)
        if (_kindIcons[i] && _kindIcons[i]->ActiveSelf() != (i == _kind))
            _kindIcons[i]->SetActive(i == _kind);
    if (_kind < _kindColors.size()) {
        if (_disc)
            _disc->SetColor(_kindColors[_kind]);
        if (_arrow)
            _arrow->SetColor(_kindColors[_kind]);
    }
}

float MarkerView::DiscPixels() const
{
    const Kiln::Canvas* canvas = _BGRect ? _BGRect->OwnerCanvas() : nullptr;
    return _discSize * (canvas ? canvas->ScaleFactor() : 1.0f);
}

void MarkerView::Cover(bool covered)
{
    if (covered == _covered)
        return;
    _covered = covered;
    Object().Transform().SetLocalScale(Kiln::Vector3 { covered ? 0.0f : 1.0f });
}

void MarkerView::Fade(bool faded)
{
    if (faded == _faded)
        return;
    _faded = faded;
    if (Kiln::CanvasGroup* group = Object().GetComponent<Kiln::CanvasGroup>())
        group->SetAlpha(faded ? 0.35f : 1.0f);
}

void MarkerView::ShowCount(int count)
{
    _groupCount = count;
    if (!_countBadge)
        return;
    Kiln::GameObject* badge = _countBadge->Object().Parent();
    const bool shown = count > 1;
    if (badge && badge->ActiveSelf() != shown)
        badge->SetActive(shown);
    if (shown && count != _shownCount) {
        _shownCount = count;
        _countBadge->SetText(std::to_string(count));
    }
}

Kiln::UiRect* MarkerView::OwnRect()
{
    if (!_rect)
        _rect = Object().GetComponent<Kiln::UiRect>();
    return _rect;
}

Kiln::Vector2 MarkerView::BackgroundPixels() const
{
    if (!_BGRect)
        return Kiln::Vector2 { 0.0f };
    const Kiln::Canvas* canvas = _BGRect->OwnerCanvas();
    return _BGRect->Size() * (canvas ? canvas->ScaleFactor() : 1.0f);
}

} // namespace Orv::Wardhopper
