#pragma once
// Image: a flat shape drawn by the back end from signed distances (no picture files): rectangle,
// rounded rectangle, circle, ring, arrow or coin, in the element's colour, with a fill amount.
#include "render/DrawList.h"
#include "ui/UiGraphic.h"

namespace Kiln {

class Image : public UiGraphic {
public:
    UiShape Shape() const { return _shape; }
    void SetShape(UiShape shape) { _shape = shape; }

    // 0..1 of the shape shown; values outside are clamped, NaN shows nothing.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // Radial: the fill sweeps clockwise from the top (progress circles); else left to right.
    bool RadialFill() const { return _radialFill; }
    void SetRadialFill(bool radial) { _radialFill = radial; }

    // Canvas units; rounded rectangles only.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }

    // Radians counter-clockwise about the centre (arrows pointing at off-screen targets).
    float Rotation() const { return _rotation; }
    void SetRotation(float radians) { _rotation = radians; }

    // Canvas units, width of a ring; 0 lets the back end choose (a fifth of the radius).
    float Thickness() const { return _thickness; }
    void SetThickness(float thickness) { _thickness = thickness; }

    void Emit(UiSystem& ui, const UiFrame& frame, float canvasScale, float alpha, DrawList& list) override;

private:
    UiShape _shape = UiShape::Rect;
    float _fillAmount = 1.0f;
    bool _radialFill = false;
    float _cornerRadius = 0.0f;
    float _rotation = 0.0f;
    float _thickness = 0.0f;
};

} // namespace Kiln
