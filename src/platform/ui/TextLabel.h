#pragma once
// TextLabel: UTF-8 text in the element's rectangle, one line per '\n', never wrapped.
//
// Glyphs are rasterised into the UI system's atlas when the text, the font size or the canvas
// scale changes, never on a steady frame. They are made at the pixel size the canvas shows them
// at (font size times the canvas's pixels per unit, which follow the drawable: a high-density
// screen gets glyphs made for its pixels) and drawn texel for texel from whole pixels; only an
// element's own scale (a pop) stretches them, for as long as it lasts. Characters missing from every font show the
// font's missing-glyph box; a bad UTF-8 byte shows as U+FFFD.
//
// Labels are not raycast targets unless switched on: a counter or a marker's text over the 3D
// view must not stop a touch from steering. A label on a button needs no hit of its own, the
// button's image takes it.
//
// Glyph quads: uvMin goes with the quad's bottom-left corner and uvMax with its top-right, in
// atlas coordinates whose rows run top first, so a glyph's uvMin.y is larger than its uvMax.y.
#include "ui/UiGraphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

enum class TextAlignment : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlignment : std::uint8_t { Top, Middle, Bottom };

class TextLabel : public UiGraphic {
public:
    TextLabel() { SetRaycastTarget(false); }

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);

    // Canvas units: the line height is about this much.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);

    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    TextVerticalAlignment VerticalAlignment() const { return _verticalAlignment; }
    void SetVerticalAlignment(TextVerticalAlignment alignment) { _verticalAlignment = alignment; }

    void Emit(UiSystem& ui, const UiFrame& frame, float canvasScale, float alpha, DrawList& list) override;

    // Laid-out text in rasterised pixels, relative to the first line's baseline at x = 0; rebuilt
    // only when something it depends on changes.
    struct Glyph {
        Vector2 min { 0.0f }, max { 0.0f }; // quad, pixels at the rasterised size
        Vector2 uvMin { 0.0f }, uvMax { 0.0f }; // atlas texels (not normalised: the atlas may grow)
        int line = 0;
    };
    struct Line {
        float width = 0.0f;
    };

private:
    void Layout(UiSystem& ui, int pixelSize);

    std::string _text;
    float _fontSize = 48.0f;
    TextAlignment _alignment = TextAlignment::Center;
    TextVerticalAlignment _verticalAlignment = TextVerticalAlignment::Middle;

    bool _dirty = true;
    int _laidOutPixelSize = 0;
    std::uint32_t _fontGeneration = 0;
    float _lineHeight = 0.0f; // rasterised pixels
    float _ascender = 0.0f;
    std::vector<Glyph> _glyphs;
    std::vector<Line> _lines;
};

} // namespace Kiln
