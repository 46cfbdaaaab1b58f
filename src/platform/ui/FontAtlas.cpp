/*
 * Turns a character and a pixel size into a coverage bitmap inside one shared texture. Glyph,
 * Metrics and Kerning all load the fonts on first use through EnsureLoaded, and the order in which
 * that fills _faces is the order FaceFor searches. On a cache miss Glyph picks a face, sets its
 * size, renders, reserves room with Place and copies the texels in. New texels raise the atlas
 * version; Clear also raises the generation, which voids every GlyphInfo pointer handed out
 * earlier.
 */
#include "ui/FontAtlas.h"

#include "log/Log.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Kiln {

namespace {

constexpr int AtlasWidth = 1024;
constexpr int AtlasStartHeight = 256;
// Height only doubles, so the atlas passes through 256, 512, 1024, 2048 and 4096 rows.
constexpr int AtlasMaxHeight = 4096;
constexpr int Padding = 1; // texels between glyphs, so filtering never bleeds a neighbour in

// Two everyday CJK characters; a font with both is taken to cover the script.
constexpr char32_t CjkProbe[] = { 0x901F /* speed */, 0x5BB9 /* capacity */ };

const char* const MissingCjkAdvice = "install fonts-wqy-microhei or fonts-noto-cjk";

FT_Library Lib(void* library)
{
    return static_cast<FT_Library>(library);
}

bool IsFontFile(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(
        ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

} // namespace

// Owns one FreeType face, so it must be destroyed while the library is still alive. pixelSize
// remembers the last size set on the face; 0 means none yet.
struct FontAtlas::Face {
    FT_Face face = nullptr;
    std::string path;
    int pixelSize = 0;
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

FontSources FontSources::Default()
{
    FontSources sources;
    sources.assetDirectories.push_back("assets/fonts");
    // SDL knows where the executable lives without being initialised.
    if (char* base = SDL_GetBasePath()) {
        // SDL leaves this string to the caller to free, so it is copied first. It ends with a path
        // separator, which is why the folder names are appended directly.
        const std::string dir = base;
        SDL_free(base);
        sources.assetDirectories.push_back(dir + "assets/fonts");
        sources.assetDirectories.push_back(dir + "../assets/fonts");
    }
    sources.cjkFiles = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", // fonts-wqy-microhei
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", // fonts-noto-cjk
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", // fonts-wqy-zenhei
        "/system/fonts/NotoSansCJK-Regular.ttc", // Android
    };
    sources.fallbackFiles = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", // fonts-dejavu-core
        "/system/fonts/Roboto-Regular.ttf", // Android
    };
    return sources;
}

FontAtlas::FontAtlas(FontSources sources)
    : _sources(std::move(sources))
{
    _atlas.width = AtlasWidth;
    _atlas.height = AtlasStartHeight;
    _atlas.pixels.assign(static_cast<std::size_t>(AtlasWidth) * AtlasStartHeight, 0);
    _atlas.version = 1;
}

FontAtlas::~FontAtlas()
{
    // Closing the library also destroys the faces that belong to it. The faces therefore go first;
    // left to the member destructors, they would be released a second time after the library was
    // gone.
    _faces.clear();
    if (_library)
        FT_Done_FreeType(Lib(_library));
}

std::vector<std::string> FontAtlas::FontPaths() const
{
    std::vector<std::string> paths;
    for (const auto& face : _faces)
        paths.push_back(face->path);
    return paths;
}

bool FontAtlas::EnsureLoaded()
{
    if (_loadAttempted)
        return HasFont();
    // Set before any work, so a failed load is neither repeated nor logged again on later calls.
    _loadAttempted = true;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("UI text: FreeType could not start; no text will be drawn");
        return false;
    }
    // Stored at once, so the destructor releases the library even when no font opens.
    _library = library;

    std::vector<std::filesystem::path> seen;
    // Appends a font to _faces and returns it, or returns null for a path that is missing, already
    // tried or unreadable.
    const auto open = [&](const std::filesystem::path& path) -> Face* {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return nullptr;
        // Resolving links and ".." lets one file reached through two folders count once, as when
        // the working directory is also the executable's folder.
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end())
            return nullptr;
        seen.push_back(canonical);
        FT_Face face = nullptr;
        // Index 0 takes the first font of a collection such as a .ttc file.
        if (FT_New_Face(library, path.string().c_str(), 0, &face) != 0) {
            Log::Warning("UI text: cannot read font " + path.string());
            return nullptr;
        }
        auto owned = std::make_unique<Face>();
        owned->face = face;
        owned->path = path.string();
        Face* raw = owned.get();
        _faces.push_back(std::move(owned));
        return raw;
    };
    const auto coversCjk = [](const Face& f) {
        for (char32_t cp : CjkProbe)
            if (FT_Get_Char_Index(f.face, cp) == 0)
                return false;
        return true;
    };

    // The game's own fonts first, in name order so the choice does not depend on the file system.
    for (const std::string& dir : _sources.assetDirectories) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // The error code overloads make a missing or unreadable folder end the loop instead of
        // throwing.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (IsFontFile(it->path()))
                files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            if (Face* face = open(file))
                _hasCjk = _hasCjk || coversCjk(*face);
    }
    if (!_hasCjk) {
        for (const std::string& file : _sources.cjkFiles) {
            if (Face* face = open(file)) {
                // A file that opens but lacks a probe character stays in _faces, and the search
                // goes on to the next one.
                if (coversCjk(*face)) {
                    _hasCjk = true;
                    break;
                }
            }
        }
    }
    // Runs even when other fonts were loaded, to supply characters they lack; the first file that
    // open accepts ends the search.
    for (const std::string& file : _sources.fallbackFiles)
        if (open(file))
            break;

    if (_faces.empty()) {
        Log::Error(std::string("UI text: no font found in assets/fonts or the system fonts; text will not be drawn (")
            + MissingCjkAdvice + ")");
        return false;
    }
    std::string list;
    for (const auto& face : _faces)
        list += (list.empty() ? "" : ", ") + face->path;
    Log::Info("UI text fonts: " + list);
    if (!_hasCjk)
        Log::Warning(std::string("UI text: no CJK font found, Chinese, Japanese and Korean characters will show as "
                                 "boxes; ")
            + MissingCjkAdvice);
    return true;
}

bool FontAtlas::SetSize(Face& face, int pixelSize)
{
    // The size is state of the face, shared by glyphs, metrics and kerning, so each of them calls
    // this before reading scaled values. It is recorded only on success, so a refused size is
    // tried again.
    if (face.pixelSize == pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return false;
    face.pixelSize = pixelSize;
    return true;
}

FontAtlas::Face* FontAtlas::FaceFor(char32_t codepoint, unsigned& glyphIndex)
{
    for (const auto& face : _faces) {
        glyphIndex = FT_Get_Char_Index(face->face, codepoint);
        if (glyphIndex != 0)
            return face.get();
    }
    // Index 0 is the font's missing-glyph shape, so a character that no face has is drawn from the
    // first face.
    glyphIndex = 0;
    return _faces.empty() ? nullptr : _faces.front().get();
}

FontAtlas::LineMetrics FontAtlas::Metrics(int pixelSize)
{
    // Estimates for when no font or size is available: 20 pixels give an ascender of 16 and a line
    // height of 24. Real values come from the first face only, so line spacing stays the same when
    // a line mixes fonts.
    LineMetrics metrics { static_cast<float>(pixelSize) * 0.8f, static_cast<float>(pixelSize) * 1.2f };
    if (!EnsureLoaded() || !SetSize(*_faces.front(), pixelSize))
        return metrics;
    const FT_Size_Metrics& m = _faces.front()->face->size->metrics;
    if (m.height > 0) {
        // FreeType counts in 64ths of a pixel here, so 1216 becomes 19.
        metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
        metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    }
    return metrics;
}

float FontAtlas::Kerning(char32_t left, char32_t right, int pixelSize)
{
    if (!EnsureLoaded())
        return 0.0f;
    unsigned a = 0, b = 0;
    Face* fa = FaceFor(left, a);
    Face* fb = FaceFor(right, b);
    // Glyph indices mean something only within their own face, so a pair taken from two fonts gets
    // no kerning.
    if (!fa || fa != fb || !FT_HAS_KERNING(fa->face) || !SetSize(*fa, pixelSize))
        return 0.0f;
    FT_Vector delta {};
    if (FT_Get_Kerning(fa->face, a, b, FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

bool FontAtlas::Place(int width, int height, int& x, int& y)
{
    if (width + Padding > _atlas.width || height + Padding > AtlasMaxHeight)
        return false;
    // With the shelf at x = 1000, a glyph 30 wide would need 1031 columns of 1024, so a new row
    // starts. If the old row began at 0 and was 20 tall, the new one begins at 21.
    if (_shelfX + width + Padding > _atlas.width) {
        _shelfY += _shelfHeight + Padding;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + height + Padding > _atlas.height) {
        if (_atlas.height * 2 > AtlasMaxHeight)
            return false;
        // Rows are stored top first, so growing at the bottom keeps every texel where it was.
        _atlas.height *= 2;
        _atlas.pixels.resize(static_cast<std::size_t>(_atlas.width) * static_cast<std::size_t>(_atlas.height), 0);
    }
    // The gap lies to the left and above. A first glyph 10 wide fills columns 1 to 10, and the
    // next starts at 12, leaving column 11 empty.
    x = _shelfX + Padding;
    y = _shelfY + Padding;
    _shelfX += width + Padding;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

void FontAtlas::Clear()
{
    // Old texels must be wiped, since the gaps between newly placed glyphs are never written and
    // have to read as zero. The atlas keeps the height it has grown to.
    std::fill(_atlas.pixels.begin(), _atlas.pixels.end(), std::uint8_t { 0 });
    _glyphs.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    ++_generation;
    ++_atlas.version;
}

const FontAtlas::GlyphInfo* FontAtlas::Glyph(char32_t codepoint, int pixelSize)
{
    if (pixelSize <= 0 || !EnsureLoaded())
        return nullptr;
    // Size in the high 32 bits and character in the low 32 keep the keys distinct: size 1 with
    // 0x41 gives 0x100000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(codepoint);
    if (auto it = _glyphs.find(key); it != _glyphs.end())
        return &it->second;

    unsigned index = 0;
    Face* face = FaceFor(codepoint, index);
    if (!face || !SetSize(*face, pixelSize))
        return nullptr;
    GlyphInfo info;
    info.found = index != 0;
    if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER) != 0)
        return nullptr;
    // The slot belongs to the face and is overwritten by its next load, so everything needed is
    // copied out before returning.
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    info.bearingX = static_cast<float>(slot->bitmap_left);
    info.bearingY = static_cast<float>(slot->bitmap_top);
    info.advance = static_cast<float>(slot->advance.x) / 64.0f;

    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A space has an empty bitmap: it takes no atlas room but is still cached with its advance.
    if (width > 0 && height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int x = 0, y = 0;
        if (!Place(width, height, x, y)) {
            // Full at the largest size: start over; labels see the new generation and lay out again.
            if (!_fullLogged) {
                Log::Warning("UI text: glyph atlas full, clearing it");
                _fullLogged = true;
            }
            Clear();
            if (!Place(width, height, x, y))
                return nullptr;
        }
        const int pitch = bitmap.pitch;
        for (int row = 0; row < height; ++row) {
            // A negative pitch means the bottom row comes first in memory. With 3 rows and a pitch
            // of -8, row 0 is read from offset 16. Rows may be padded, so only width bytes are
            // copied.
            const unsigned char* src
                = pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (height - 1 - row) * -pitch;
            std::memcpy(&_atlas.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(_atlas.width)
                            + static_cast<std::size_t>(x)],
                src, static_cast<std::size_t>(width));
        }
        info.x = x;
        info.y = y;
        info.width = width;
        info.height = height;
        ++_atlas.version;
    }
    // Map entries keep their address when others are added, so the pointer holds until Clear
    // empties the map.
    return &_glyphs.emplace(key, info).first->second;
}

} // namespace Kiln
