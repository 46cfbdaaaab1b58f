/*
 * Turns each credit into a rising, fading label taken from a fixed ring of popups. Showing one
 * claims the next slot, fills its label and stores a start point in screen pixels; the late update
 * then ages the live slots, moves and fades them, and switches them off when their time is up.
 * Scene parts and running state sit in two vectors that share one index, so they must keep the
 * same length. Distances set in canvas units are multiplied by the canvas scale before they meet
 * pixel positions.
 */
#include "feedback/PaymentPopups.h"

#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "time/Time.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>

#include <charconv>
#include <string_view>
#include <utility>

namespace Orv::Wardhopper {

void PaymentPopups::SetPopups(std::vector<Parts> popups)
{
    _parts = std::move(popups);
    _popups.assign(_parts.size(), Popup {});
}

int PaymentPopups::Rising() const
{
    int n = 0;
    for (const Popup& p : _popups)
        n += p.live ? 1 : 0;
    return n;
}

float PaymentPopups::Scale() const
{
    // The first popup's canvas stands for the whole pool, so all popups should share one canvas;
    // with no popup, rect or canvas the factor is 1.
    const Kiln::UiRect* rect = _parts.empty() ? nullptr : _parts.front().group->Object().GetComponent<Kiln::UiRect>();
    const Kiln::Canvas* canvas = rect ? rect->OwnerCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void PaymentPopups::OnEnable()
{
    MoneyHandler::OnValueAdded().Subscribe(this, &PaymentPopups::Show);
}

void PaymentPopups::OnDisable()
{
    MoneyHandler::OnValueAdded().Unsubscribe(this, &PaymentPopups::Show);
}

Kiln::Vector2 PaymentPopups::BelowTheTopRow(Kiln::Vector2 at, const Kiln::UiRect* rect) const
{
    if (_keepBelow <= 0.0f || !_camera)
        return at;
    // The top row stands in the safe area: below a notch by its depth (at most half the screen).
    const float height = static_cast<float>(_camera->ScreenHeight());
    const float notch = Engine().Ui().ScreenInsets().top;
    const float rowBottom = height - (notch > 0.0f ? std::min(notch, height * 0.5f) : 0.0f) - _keepBelow * Scale();
    // Screen y grows upwards and the position is taken as the pill's middle. Height 1000, notch
    // 50, band 100 and scale 2 put the row's bottom at 750; a pill 40 units high may then be
    // centred no higher than 710.
    return { at.x, std::min(at.y, rowBottom - rect->Size().y * 0.5f * Scale()) };
}

void PaymentPopups::Show(int amount)
{
    if (amount <= 0 || _parts.empty() || !_camera || !_anchor)
        return;
    const Kiln::Vector3 s = _camera->WorldToScreenPoint(_anchor->Transform().Position());
    // Behind the camera the hospital is out of sight, and so is what it pays.
    if (s.z <= 0.0f)
        return;
    // The slot is claimed only after the checks above, so a payment that shows nothing does not
    // use one up, and the modulo never sees an empty pool.
    const std::size_t i = _next;
    _next = (_next + 1) % _parts.size();
    const Parts& popup = _parts[i];
    char text[16] = { '+' };
    const char* end = std::to_chars(text + 1, text + sizeof text, amount).ptr;
    popup.label->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
    popup.group->SetAlpha(1.0f);
    // Overwriting the whole record restarts the age at 0, even when the slot is still rising from
    // an earlier payment.
    _popups[i] = Popup { 0.0f, true, Kiln::Vector2 { s.x, s.y } + _start * Scale() };
    popup.group->Object().SetActive(true);
    if (Kiln::UiRect* rect = popup.group->Object().GetComponent<Kiln::UiRect>()) {
        // From a hospital high in the view the whole rise starts lower, so it still rises and
        // ends under the top row.
        const float rise = _rise * Scale();
        // The limit is applied to the end of the rise, then the rise is taken off again: with a
        // limit of 710, a start of 600 and a rise of 240, the end drops from 840 to 710 and the
        // start to 470.
        _popups[i].from.y = BelowTheTopRow(_popups[i].from + Kiln::Vector2 { 0.0f, rise }, rect).y - rise;
        rect->SetScreenPosition(_popups[i].from);
    }
}

void PaymentPopups::LateUpdate()
{
    const float dt = Engine().Time().DeltaTime();
    for (std::size_t i = 0; i < _popups.size(); ++i) {
        Popup& p = _popups[i];
        if (!p.live)
            continue;
        p.age += dt;
        const Parts& popup = _parts[i];
        if (p.age >= RiseSeconds) {
            p.live = false;
            popup.group->Object().SetActive(false);
            continue;
        }
        const float t = p.age / RiseSeconds;
        // Out-quad rise; the fade starts halfway.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        if (Kiln::UiRect* rect = popup.group->Object().GetComponent<Kiln::UiRect>())
            rect->SetScreenPosition(BelowTheTopRow(p.from + Kiln::Vector2 { 0.0f, _rise * Scale() * eased }, rect));
        // Opaque up to t = 0.5, then linear to 0: at t = 0.75 alpha is 0.5.
        popup.group->SetAlpha(t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f);
    }
}

} // namespace Orv::Wardhopper
