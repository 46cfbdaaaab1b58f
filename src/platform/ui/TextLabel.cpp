#include "ui/TextLabel.h"

#include "render/DrawList.h"
#include "ui/FontAtlas.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

namespace {

constexpr char32_t Replacement = 0xFFFD;
// Glyphs bigger than this are rasterised at this size and scaled: the atlas stays small.
constexpr int MaxPixelSize = 256;

// The next code point of `text` from `i`, advancing `i`. Malformed sequences (stray
// continuation bytes, overlong forms, surrogates, values past U+10FFFF, truncation) give U+FFFD
// and skip one byte, so any byte string lays out.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return Replacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

} // namespace

void TextLabel::SetText(std::string_view text)
{
    if (text == _text)
        return;
    _text.assign(text);
    _dirty = true;
}

void TextLabel::SetFontSize(float size)
{
    if (!(size > 0.0f) || size == _fontSize)
        return;
    _fontSize = size;
    _dirty = true;
}

void TextLabel::Layout(UiSystem& ui, int pixelSize)
{
    FontAtlas& fonts = ui.Fonts();
    _dirty = false;
    _laidOutPixelSize = pixelSize;
    // A clear of the full atlas in the middle voids the glyphs placed before it; the second pass
    // starts on a fresh atlas, which holds any one label.
    for (int pass = 0; pass < 2; ++pass) {
        _glyphs.clear();
        _lines.clear();
        _lines.push_back({});
        _fontGeneration = fonts.Generation();
        if (!fonts.EnsureLoaded())
            return;
        const FontAtlas::LineMetrics metrics = fonts.Metrics(pixelSize);
        _lineHeight = metrics.lineHeight;
        _ascender = metrics.ascender;

        float pen = 0.0f;
        char32_t previous = 0;
        for (std::size_t i = 0; i < _text.size();) {
            const char32_t cp = NextCodePoint(_text, i);
            if (cp == U'\n') {
                _lines.back().width = pen;
                _lines.push_back({});
                pen = 0.0f;
                previous = 0;
                continue;
            }
            if (cp == U'\r')
                continue;
            const FontAtlas::GlyphInfo* glyph = fonts.Glyph(cp, pixelSize);
            if (!glyph)
                continue;
            if (previous)
                pen += fonts.Kerning(previous, cp, pixelSize);
            if (glyph->width > 0 && glyph->height > 0) {
                Glyph& g = _glyphs.emplace_back();
                g.min = { pen + glyph->bearingX, glyph->bearingY - static_cast<float>(glyph->height) };
                g.max = { pen + glyph->bearingX + static_cast<float>(glyph->width), glyph->bearingY };
                g.uvMin = { static_cast<float>(glyph->x), static_cast<float>(glyph->y) };
                g.uvMax = { static_cast<float>(glyph->x + glyph->width), static_cast<float>(glyph->y + glyph->height) };
                g.line = static_cast<int>(_lines.size()) - 1;
            }
            pen += glyph->advance;
            previous = cp;
        }
        _lines.back().width = pen;
        if (fonts.Generation() == _fontGeneration)
            return;
    }
}

void TextLabel::Emit(UiSystem& ui, const UiFrame& frame, float canvasScale, float alpha, DrawList& list)
{
    if (_text.empty())
        return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(_fontSize * canvasScale)), 1, MaxPixelSize);
    if (_dirty || pixelSize != _laidOutPixelSize || ui.Fonts().Generation() != _fontGeneration)
        Layout(ui, pixelSize);

    Kiln::Color color = Color();
    color.a *= alpha;
    if (color.a <= 0.0f || _glyphs.empty())
        return;

    const GlyphAtlas& atlas = ui.Fonts().Atlas();
    if (atlas.width <= 0 || atlas.height <= 0)
        return;
    const Vector2 texel { 1.0f / static_cast<float>(atlas.width), 1.0f / static_cast<float>(atlas.height) };

    // Rasterised pixels to screen pixels: the element's scale per canvas unit over the pixels per
    // canvas unit the glyphs were made at. Unscaled against its canvas, a label is shown at the
    // whole pixel size it was made at: stretching by the rounding (19.5 to 20 pixels, say) would
    // resample every glyph for a difference nobody can see.
    const float made = _fontSize * canvasScale;
    const bool unscaled = std::abs(frame.scale.x - canvasScale) <= 1e-4f * canvasScale
        && std::abs(frame.scale.y - canvasScale) <= 1e-4f * canvasScale
        && pixelSize == static_cast<int>(std::lround(made));
    const Vector2 m = unscaled ? Vector2 { 1.0f } : frame.scale * (_fontSize / static_cast<float>(pixelSize));
    const ScreenRect rect = frame.Screen();
    const float blockHeight = _lineHeight * static_cast<float>(_lines.size()) * m.y;
    float top = rect.max.y;
    if (_verticalAlignment == TextVerticalAlignment::Middle)
        top = rect.Center().y + blockHeight * 0.5f;
    else if (_verticalAlignment == TextVerticalAlignment::Bottom)
        top = rect.min.y + blockHeight;

    for (const Glyph& g : _glyphs) {
        const Line& line = _lines[static_cast<std::size_t>(g.line)];
        float x = rect.min.x;
        if (_alignment == TextAlignment::Center)
            x = rect.Center().x - line.width * m.x * 0.5f;
        else if (_alignment == TextAlignment::Right)
            x = rect.max.x - line.width * m.x;
        // Each line starts on a whole pixel: glyph offsets are whole rasterised pixels (hinted
        // advances, bearings), so at the size they were made every glyph covers screen pixels
        // texel for texel, and the atlas's filtering does not smear it over a neighbour.
        x = std::round(x);
        const float baseline = std::round(top - (_ascender + _lineHeight * static_cast<float>(g.line)) * m.y);

        UiQuad& quad = list.ui.emplace_back();
        quad.min = { x + g.min.x * m.x, baseline + g.min.y * m.y };
        quad.max = { x + g.max.x * m.x, baseline + g.max.y * m.y };
        // uvMin goes with the quad's min corner (bottom-left). Atlas rows run top first, so the
        // bitmap's bottom row is the larger v.
        quad.uvMin = { g.uvMin.x * texel.x, g.uvMax.y * texel.y };
        quad.uvMax = { g.uvMax.x * texel.x, g.uvMin.y * texel.y };
        quad.color = color;
        quad.shape = UiShape::Glyph;
    }
}

} // namespace Kiln
