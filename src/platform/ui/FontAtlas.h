#pragma once
// FontAtlas: the UI's fonts (FreeType) and the glyph coverage texture they are rasterised into.
//
// Fonts are looked for in this order: any .ttf/.ttc/.otf in the game's assets/fonts folder, then
// known system fonts with CJK coverage, then a plain fallback. Every font found is kept, and a
// character comes from the first one that has it, so a Latin-only asset font still shows CJK
// text through a system font. Without a CJK font, a warning names the packages that supply one,
// and text is drawn with whatever was found.
//
// Glyphs are rasterised once per (character, pixel size) on first use. The atlas grows in height
// when full (texel coordinates stay valid); past the largest size it is cleared and Generation()
// changes, so text lays itself out again.
#include "render/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kiln {

struct FontSources {
    // Folders searched for the game's own fonts, in order.
    std::vector<std::string> assetDirectories;
    // System fonts known to hold CJK characters, in order of preference.
    std::vector<std::string> cjkFiles;
    // Used when nothing else is found, or for characters the others lack.
    std::vector<std::string> fallbackFiles;

    // The game's assets/fonts folders next to the working directory and the executable, and the
    // Debian paths of fonts-wqy-microhei, fonts-noto-cjk and fonts-dejavu-core.
    static FontSources Default();
};

class FontAtlas {
public:
    struct GlyphInfo {
        int x = 0, y = 0; // texels of the atlas (top row first)
        int width = 0, height = 0; // texels; 0 for blank glyphs like spaces
        float bearingX = 0.0f; // pixels from the pen to the bitmap's left edge
        float bearingY = 0.0f; // pixels from the baseline up to the bitmap's top edge
        float advance = 0.0f; // pixels the pen moves
        bool found = false; // false: no font has the character (a missing-glyph box)
    };
    struct LineMetrics {
        float ascender = 0.0f; // pixels above the baseline
        float lineHeight = 0.0f; // pixels between baselines
    };

    explicit FontAtlas(FontSources sources = FontSources::Default());
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the fonts on first call (and logs what was found); false when there is none at all.
    bool EnsureLoaded();
    bool HasFont() const { return !_faces.empty(); }
    bool HasCjkFont() const { return _hasCjk; }
    // Paths of the fonts in use, in lookup order.
    std::vector<std::string> FontPaths() const;

    // The glyph of `codepoint` at `pixelSize`, rasterised if new. Null without any font, or when
    // the atlas has no room even after clearing.
    const GlyphInfo* Glyph(char32_t codepoint, int pixelSize);
    LineMetrics Metrics(int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);

    const GlyphAtlas& Atlas() const { return _atlas; }
    // Changes when the atlas was cleared: every cached GlyphInfo is void.
    std::uint32_t Generation() const { return _generation; }

private:
    struct Face;

    bool Place(int width, int height, int& x, int& y);
    void Clear();
    Face* FaceFor(char32_t codepoint, unsigned& glyphIndex);
    bool SetSize(Face& face, int pixelSize);

    FontSources _sources;
    bool _loadAttempted = false;
    bool _hasCjk = false;
    void* _library = nullptr; // FT_Library, kept opaque so users need no FreeType headers
    std::vector<std::unique_ptr<Face>> _faces;
    std::unordered_map<std::uint64_t, GlyphInfo> _glyphs;
    GlyphAtlas _atlas;
    std::uint32_t _generation = 1;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _fullLogged = false;
};

} // namespace Kiln
