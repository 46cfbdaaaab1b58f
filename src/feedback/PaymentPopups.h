#pragma once
// PaymentPopups: every payment shows its amount ("+25") rising from the hospital, beside the
// coins that fly to the counter.
//
// On each MoneyHandler::OnValueAdded (only the hospital pays) a popup of the pool (an element
// with a canvas group, holding the amount's label on a dark pill) is put at the anchor's
// projection, shifted by `start` canvas units, and over `RiseSeconds` it rises by
// `rise` canvas units and fades out, never above `keepBelow` (the top row); then it is switched
// off. Labels are made by the scene and reused oldest first, so payments that come faster than a
// label's rise reuse the oldest; nothing is made in play. Amounts of 0 show nothing. Follows the
// money store while enabled.
#include "math/Math.h"
#include "scene/Component.h"

#include <vector>

namespace Kiln {
class Camera;
class CanvasGroup;
class GameObject;
class TextLabel;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class PaymentPopups : public Kiln::Component {
public:
    static constexpr float RiseSeconds = 1.2f;

    // Scene data.
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetAnchor(Kiln::GameObject* anchor) { _anchor = anchor; }
    // One popup: its label and the group on the popup's own element (switched off until used).
    struct Parts {
        Kiln::TextLabel* label = nullptr;
        Kiln::CanvasGroup* group = nullptr;
    };
    void SetPopups(std::vector<Parts> popups);
    void SetStart(Kiln::Vector2 units) { _start = units; }
    void SetRise(float units) { _rise = units; }
    // Canvas units from the top of the safe area that a popup's pill stays below (the top row:
    // the money figure it would cover); 0 keeps nothing clear.
    void SetKeepBelow(float units) { _keepBelow = units; }

    // Labels rising now.
    int Rising() const;
    const std::vector<Parts>& Popups() const { return _parts; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Popup {
        float age = 0.0f;
        bool live = false;
        Kiln::Vector2 from { 0.0f };
    };

    void Show(int amount);
    float Scale() const;
    // `at` with its height held so that the popup's pill stays below the kept-clear band.
    Kiln::Vector2 BelowTheTopRow(Kiln::Vector2 at, const Kiln::UiRect* rect) const;

    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _anchor = nullptr;
    std::vector<Parts> _parts;
    std::vector<Popup> _popups;
    std::size_t _next = 0;
    Kiln::Vector2 _start { 0.0f };
    float _rise = 120.0f;
    float _keepBelow = 0.0f;
};

} // namespace Orv::Wardhopper
