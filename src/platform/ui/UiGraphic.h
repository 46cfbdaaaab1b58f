#pragma once
// UiGraphic: something a UI element draws (an image, a text label). It needs a UiRect on the
// same object for its place and size; without one it is neither drawn nor hit.
#include "math/Math.h"
#include "scene/Component.h"
#include "ui/UiRect.h"

namespace Kiln {

struct DrawList;
class UiSystem;

class UiGraphic : public Component {
public:
    const Kiln::Color& Color() const { return _color; }
    void SetColor(const Kiln::Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Whether the hit test sees this element (and so whether it can take a press).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    UiRect* Rect() const;

    // Appends this graphic's quads for a frame whose rectangle is `frame`, with `alpha` the
    // product of the enclosing canvas groups. Called by the UI system while drawing.
    virtual void Emit(UiSystem& ui, const UiFrame& frame, float canvasScale, float alpha, DrawList& list) = 0;

private:
    friend class UiSystem;

    Kiln::Color _color;
    bool _raycastTarget = true;
    bool _warnedNoRect = false;
};

} // namespace Kiln
