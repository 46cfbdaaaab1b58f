// The font lookup order: the game's fonts first, system fonts to fill their gaps, and what a
// machine without a CJK font, or without any font, still does.
#include "ui/FontAtlas.h"

#include "core/Context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// No engine: a context of its own, so what the atlas logs can be read back.
class FontAtlas : public ::testing::Test {
protected:
    MemorySettingsStore settings;
    RecordingHaptics haptics;
    RecordingLogSink log;
    Context context { settings, haptics, log };
    ScopedContext installed { context };
};

TEST_F(FontAtlas, MissingCjkFontIsReportedAndLatinStillDraws)
{
    Kiln::FontAtlas fonts(FontSources { {}, { "/nonexistent/cjk.ttc" }, { DejaVu } });
    ASSERT_TRUE(fonts.EnsureLoaded());
    EXPECT_FALSE(fonts.HasCjkFont());
    EXPECT_TRUE(log.Contains("fonts-wqy-microhei"));
    EXPECT_TRUE(log.Contains("fonts-noto-cjk"));

    const Kiln::FontAtlas::GlyphInfo* a = fonts.Glyph(U'A', 32);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->found);
    EXPECT_GT(a->width, 0);
    // A character no font has is the missing-glyph box, not a failure.
    const Kiln::FontAtlas::GlyphInfo* su = fonts.Glyph(U'速', 32);
    ASSERT_NE(su, nullptr);
    EXPECT_FALSE(su->found);
}

TEST_F(FontAtlas, NoFontAtAllIsAnErrorButNoFailure)
{
    Kiln::FontAtlas fonts(
        FontSources { { "/nonexistent/dir" }, { "/nonexistent/cjk.ttc" }, { "/nonexistent/plain.ttf" } });
    EXPECT_FALSE(fonts.EnsureLoaded());
    EXPECT_EQ(fonts.Glyph(U'A', 32), nullptr);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
}

TEST_F(FontAtlas, GameFontsComeFirstAndSystemFontsFillTheirGaps)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wh-ui-fonts-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(DejaVu, dir / "Game.ttf");
    std::filesystem::copy_file(DejaVu, dir / "notes.txt");

    FontSources sources = FontSources::Default();
    sources.assetDirectories = { dir.string() };
    Kiln::FontAtlas fonts(sources);
    ASSERT_TRUE(fonts.EnsureLoaded());
    const std::vector<std::string> paths = fonts.FontPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(std::filesystem::path(paths.front()).filename(), "Game.ttf");
    for (const std::string& path : paths)
        EXPECT_EQ(path.find("notes.txt"), std::string::npos);
    if (fonts.HasCjkFont()) {
        ASSERT_GE(paths.size(), 2u);
        const Kiln::FontAtlas::GlyphInfo* su = fonts.Glyph(U'速', 32);
        ASSERT_NE(su, nullptr);
        EXPECT_TRUE(su->found);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace Kiln::Testing
