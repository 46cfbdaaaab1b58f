// Text labels: CJK glyphs rasterised into the atlas, laid out in the label's rectangle, rasterised
// only when something changes.
#include "support/EngineFixture.h"

#include "render/DrawList.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/FontAtlas.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Kiln::Testing {
namespace {

// Sum of atlas coverage under a glyph quad's texture rectangle.
long Coverage(const GlyphAtlas& atlas, const UiQuad& quad)
{
    // Texture coordinates are fractions of the atlas, so they are scaled to pixels and rounded to
    // the nearest one by adding a half. The min and max make the result independent of which way
    // round the quad's corners are.
    const int x0 = static_cast<int>(std::min(quad.uvMin.x, quad.uvMax.x) * atlas.width + 0.5f);
    const int x1 = static_cast<int>(std::max(quad.uvMin.x, quad.uvMax.x) * atlas.width + 0.5f);
    const int y0 = static_cast<int>(std::min(quad.uvMin.y, quad.uvMax.y) * atlas.height + 0.5f);
    const int y1 = static_cast<int>(std::max(quad.uvMin.y, quad.uvMax.y) * atlas.height + 0.5f);
    long sum = 0;
    // The end row and column are left out, so neighbouring glyphs are not counted. Pixels are
    // stored row by row, one value each, at y * width + x.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += atlas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width)
                + static_cast<std::size_t>(x)];
    return sum;
}

// This fixture hides the engine's class of the same name, so the tests write Kiln::TextLabel for
// the component.
class TextLabel : public EngineFixture {
protected:
    TextLabel() { engine.Render().SetScreenSize(540, 960); }

    Kiln::TextLabel& MakeLabel(std::string_view text, Vector2 size = { 600.0f, 120.0f })
    {
        // Each call makes a canvas of its own, and rect then points at the newest label's
        // rectangle only.
        Canvas& canvas = Make("Canvas").AddComponent<Canvas>();
        GameObject& o = Make("Label", &canvas.Object());
        rect = &o.AddComponent<UiRect>();
        rect->SetSize(size);
        Kiln::TextLabel& label = o.AddComponent<Kiln::TextLabel>();
        label.SetText(text);
        return label;
    }

    std::vector<UiQuad> Draw()
    {
        DrawList list;
        engine.Render().Collect(list);
        // Coverage reads the atlas through the font system, so it means something only if the
        // quads were made for that same atlas.
        EXPECT_EQ(list.atlas, &engine.Ui().Fonts().Atlas());
        return list.ui;
    }

    const GlyphAtlas& Atlas() { return engine.Ui().Fonts().Atlas(); }

    UiRect* rect = nullptr;
};

TEST_F(TextLabel, CjkTextProducesGlyphQuadsWithCoverage)
{
    // Loading comes first, since which fonts exist is asked of the loaded set. Without a CJK font
    // the test is skipped, not failed.
    if (!engine.Ui().Fonts().EnsureLoaded() || !engine.Ui().Fonts().HasCjkFont())
        GTEST_SKIP() << "no CJK font on this machine (fonts-wqy-microhei or fonts-noto-cjk)";
    for (const char* text : { "速度 - Lvl 3", "容量 - Lvl 12" }) {
        SCOPED_TRACE(text);
        Kiln::TextLabel& label = MakeLabel(text);
        label.SetColor({ 1.0f, 0.5f, 0.0f, 1.0f });
        const std::vector<UiQuad> quads = Draw();
        // Every visible character: two ideographs, '-', 'L', 'v', 'l' and the digits.
        const std::size_t visible = std::string(text).find("12") != std::string::npos ? 8u : 7u;
        // Spaces make no quad, so the first text gives 7 and the second, with one more digit, 8.
        ASSERT_EQ(quads.size(), visible);
        for (const UiQuad& quad : quads) {
            EXPECT_EQ(quad.shape, UiShape::Glyph);
            EXPECT_GT(Coverage(Atlas(), quad), 0);
            EXPECT_EQ(quad.color.g, 0.5f);
        }
        // Earlier labels stay in the scene, so this one is switched off to keep its quads out of
        // the next text's count.
        label.Object().SetActive(false);
    }
    // The ideographs come from a font that has them, not the missing-glyph box.
    const FontAtlas::GlyphInfo* su = engine.Ui().Fonts().Glyph(U'速', 24);
    ASSERT_NE(su, nullptr);
    EXPECT_TRUE(su->found);
    EXPECT_GT(su->width, 8);
}

TEST_F(TextLabel, RasterisesWhenTheTextChangesNotEveryFrame)
{
    Kiln::TextLabel& label = MakeLabel("Lvl 1");
    const std::size_t first = Draw().size();
    ASSERT_GT(first, 0u);
    // The atlas version serves as the rasterising counter: it must hold still through frames,
    // repeated draws and setting an equal text, and rise once new glyphs are needed.
    const std::uint32_t version = Atlas().version;

    RunFrames(5);
    Draw();
    label.SetText("Lvl 1");
    Draw();
    EXPECT_EQ(Atlas().version, version);

    // A scale pop draws bigger quads from the same glyphs.
    const UiQuad before = Draw().front();
    label.Transform().SetLocalScale({ 2.0f, 2.0f, 1.0f });
    const UiQuad after = Draw().front();
    EXPECT_NEAR(after.max.x - after.min.x, 2.0f * (before.max.x - before.min.x), 1e-3f);
    EXPECT_EQ(Atlas().version, version);

    label.SetText("Lvl 7Q");
    // One digit replaces another and the Q adds a fifth quad to the four of "Lvl 1".
    EXPECT_EQ(Draw().size(), first + 1);
    EXPECT_GT(Atlas().version, version);
}

// A high-density screen: the same layout on a drawable twice as many pixels a side (the canvas's
// scale doubles). The glyphs are rasterised anew at twice the size, not the small ones scaled up,
// and at either scale each glyph covers the screen texel for texel from a whole pixel.
TEST_F(TextLabel, AtScaleTwoGlyphsAreRasterisedAtTwiceTheSize)
{
    Kiln::TextLabel& label = MakeLabel("HHg");
    // 30.5 pixels at scale 1, made at 31; 61 at scale 2.
    label.SetFontSize(61.0f);
    struct Drawn {
        std::vector<UiQuad> quads;
        std::vector<long> coverage;
        float height = 0.0f; // pixels, of the first glyph's bitmap in the atlas
    };
    const auto draw = [&](int width, int height) {
        engine.Render().SetScreenSize(width, height);
        RunFrames(1);
        Drawn drawn;
        drawn.quads = Draw();
        for (const UiQuad& quad : drawn.quads) {
            SCOPED_TRACE(width);
            // Texel for texel: the quad is as many pixels as its bitmap has texels.
            EXPECT_NEAR(quad.max.x - quad.min.x, (quad.uvMax.x - quad.uvMin.x) * Atlas().width, 1e-3f);
            EXPECT_NEAR(quad.max.y - quad.min.y, (quad.uvMin.y - quad.uvMax.y) * Atlas().height, 1e-3f);
            EXPECT_EQ(quad.min.x, std::round(quad.min.x));
            EXPECT_EQ(quad.min.y, std::round(quad.min.y));
            drawn.coverage.push_back(Coverage(Atlas(), quad));
        }
        if (!drawn.quads.empty())
            drawn.height = drawn.quads.front().max.y - drawn.quads.front().min.y;
        return drawn;
    };

    const Drawn one = draw(540, 960);
    const Drawn two = draw(1080, 1920);
    ASSERT_EQ(one.quads.size(), 3u);
    ASSERT_EQ(two.quads.size(), 3u);
    // Hinting may round each bitmap by a pixel.
    EXPECT_NEAR(two.height, 2.0f * one.height, 2.0f);
    EXPECT_GT(one.height, 15.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        // Four times the ink: a bitmap made at the size, not a stretched copy of the small one
        // (which would have the small one's texels and coverage).
        EXPECT_GT(two.coverage[i], 3 * one.coverage[i]) << i;
        EXPECT_LT(two.coverage[i], 5 * one.coverage[i]) << i;
        EXPECT_NE(two.quads[i].uvMin, one.quads[i].uvMin) << i;
    }
}

TEST_F(TextLabel, AlignsLinesInsideItsRectangle)
{
    Kiln::TextLabel& label = MakeLabel("MMMM\nMM", { 800.0f, 400.0f });
    // 800 x 400 units are 400 x 200 pixels here, so the box runs from x 70 to 470 and y 380 to
    // 580.
    const ScreenRect box = rect->ScreenRectangle();
    const auto extent = [&](const std::vector<UiQuad>& quads, std::size_t from, std::size_t to) {
        // The bounds start far outside the screen so that the first quad replaces both; the range
        // takes from and leaves out to.
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t i = from; i < to; ++i) {
            lo = std::min(lo, quads[i].min.x);
            hi = std::max(hi, quads[i].max.x);
        }
        return std::pair { lo, hi };
    };

    label.SetAlignment(TextAlignment::Left);
    std::vector<UiQuad> quads = Draw();
    // The line break makes no quad, so quads 0 to 3 are the first line and 4 and 5 the second.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_NEAR(extent(quads, 0, 4).first, box.min.x, 4.0f);
    EXPECT_NEAR(extent(quads, 4, 6).first, box.min.x, 4.0f);
    EXPECT_GT(quads[0].min.y, quads[4].max.y); // the second line is below the first

    label.SetAlignment(TextAlignment::Right);
    quads = Draw();
    EXPECT_NEAR(extent(quads, 0, 4).second, box.max.x, 4.0f);
    EXPECT_NEAR(extent(quads, 4, 6).second, box.max.x, 4.0f);

    label.SetAlignment(TextAlignment::Center);
    quads = Draw();
    const auto [lo, hi] = extent(quads, 0, 4);
    EXPECT_NEAR((lo + hi) * 0.5f, box.Center().x, 2.0f);

    label.SetVerticalAlignment(TextVerticalAlignment::Top);
    quads = Draw();
    EXPECT_LE(quads[0].max.y, box.max.y + 0.5f);
    // Screen y grows upwards, so the first line's top must lie between 30 percent of the height
    // below the box's top, y 520, and just above the top itself.
    EXPECT_GT(quads[0].max.y, box.max.y - 0.3f * box.Size().y);
}

TEST_F(TextLabel, MalformedUtf8StillLaysOut)
{
    // A lone 0xff, a three-byte sequence cut short, and an encoded surrogate, none of them valid
    // UTF-8. The literal is split because a hex escape would otherwise take the A, B or C after it
    // as a further digit.
    MakeLabel("\xff"
              "A\xe9\x80"
              "B\xed\xa0\x80"
              "C");
    // The three letters must survive; bad bytes may add quads of their own, so the count is only a
    // lower bound.
    EXPECT_GE(Draw().size(), 3u);
}

TEST_F(TextLabel, LaysOutAgainAfterTheAtlasIsCleared)
{
    Kiln::TextLabel& label = MakeLabel("Hello");
    Draw();
    FontAtlas& fonts = engine.Ui().Fonts();
    const std::uint32_t generation = fonts.Generation();
    // Big glyphs until the atlas has been cleared at least once.
    for (char32_t cp = U'!'; fonts.Generation() == generation && cp < 0x3000; ++cp)
        fonts.Glyph(cp, 250);
    // The loop also ends when it runs out of code points, so this makes sure it ended because of a
    // clear.
    ASSERT_NE(fonts.Generation(), generation);

    label.SetColor({ 1.0f, 1.0f, 1.0f, 1.0f });
    // The text itself is not set again. Quads kept from before the clear would point at places in
    // the atlas that no longer hold these letters, so the five must be laid out afresh.
    const std::vector<UiQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 5u);
    for (const UiQuad& quad : quads)
        EXPECT_GT(Coverage(fonts.Atlas(), quad), 0);
}

} // namespace
} // namespace Kiln::Testing
