#pragma once
// CanvasGroup: settings for a whole subtree of UI. Nested groups combine: alphas multiply, and
// a switch that is off in any enclosing group is off for everything below it. A group whose
// component is disabled (or whose object is inactive) has no effect.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {

class CanvasGroup : public Component {
public:
    // 0..1, multiplies the colour alpha of everything below. Does not affect hit testing.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Math::Clamp01(alpha); }

    // Controls below respond to the pointer (a button still takes hits but does not press).
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Elements below catch pointer hits; when off they are invisible to the hit test, so the
    // pointer reaches whatever lies beneath.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // The combined state of the groups enclosing `object` (itself included).
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Kiln
