// The patient markers tell the three kinds apart by more than hue: each kind has its own shape,
// large enough to read on a 540 x 960 phone, and colours that stay apart for players with any of
// the three common colour-vision deficiencies, also from the ambulance's and the hospital's.
#include "city/screens/MarkersBuilder.h"

#include "feedback/MarkerView.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Full-severity simulations (Machado, Oliveira and Fernandes 2009), on linear RGB; the same as
// tools/colour-vision.py uses on screenshots.
const std::array<std::pair<const char*, Matrix>, 4> Visions { {
    { "normal", { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } } },
    { "protanopia",
        { { { 0.152286f, 1.052583f, -0.204868f }, { 0.114503f, 0.786281f, 0.099216f },
            { -0.003882f, -0.048116f, 1.051998f } } } },
    { "deuteranopia",
        { { { 0.367322f, 0.860646f, -0.227968f }, { 0.280085f, 0.672501f, 0.047413f },
            { -0.011820f, 0.042940f, 0.968881f } } } },
    { "tritanopia",
        { { { 1.255528f, -0.076749f, -0.178779f }, { -0.078411f, 0.930809f, 0.147602f },
            { 0.004733f, 0.691367f, 0.303900f } } } },
} };

// Undoes the sRGB curve, because the vision matrices and the XYZ weights below only hold for
// linear light. The curve has a straight piece near black and a power above it: 0.5 comes out as
// about 0.214.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIE L*a*b* of a colour as seen with `m`.
std::array<float, 3> Lab(const Kiln::Color& c, const Matrix& m)
{
    const float in[3] = { Linear(c.r), Linear(c.g), Linear(c.b) };
    float lin[3];
    // The matrices have negative entries and rows that can pass 1, so results are clamped back
    // into range: pure green under protanopia gives red 1.053, held at 1, and blue -0.048, held at
    // 0.
    for (int i = 0; i < 3; ++i)
        lin[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
    // Linear RGB to XYZ, divided by the D65 white so that white gives 1 on all three axes; the
    // weights for y already add up to 1.
    const float x = (0.4124f * lin[0] + 0.3576f * lin[1] + 0.1805f * lin[2]) / 0.95047f;
    const float y = 0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2];
    const float z = (0.0193f * lin[0] + 0.1192f * lin[1] + 0.9505f * lin[2]) / 1.08883f;
    // Cube root, with a straight line below about 0.0089 that meets it there at about 0.207. At
    // zero it gives 16/116, which makes the lightness of black exactly 0.
    auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
    return { 116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)) };
}

// Straight-line distance in Lab after both colours pass through the same vision matrix; black
// against white is 100, identical colours 0.
float Difference(const Kiln::Color& a, const Kiln::Color& b, const Matrix& m)
{
    const auto p = Lab(a, m);
    const auto q = Lab(b, m);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(MarkersBuilder, KindsAndTheOtherMarkersStayApartInEveryColourVision)
{
    const MarkersTuning tuning;
    std::vector<std::pair<std::string, Kiln::Color>> colours { { "ambulance", tuning.ambulance.background },
        { "hospital", tuning.hospital.background } };
    // Kinds join the same list as the two places, so the loops below also compare a kind with the
    // ambulance and the hospital.
    for (std::size_t k = 0; k < tuning.kinds.size(); ++k)
        colours.push_back({ "kind " + std::to_string(k), tuning.kinds[k].background });
    // Starting j after i takes each pair once: with three kinds, five colours make 10 pairs,
    // checked under four visions.
    for (const auto& [vision, matrix] : Visions)
        for (std::size_t i = 0; i < colours.size(); ++i)
            for (std::size_t j = i + 1; j < colours.size(); ++j)
                EXPECT_GE(Difference(colours[i].second, colours[j].second, matrix), 20.0f)
                    << colours[i].first << " and " << colours[j].first << " under " << vision;
    // And each kind's shape stands out on its own disc.
    for (const auto& [vision, matrix] : Visions)
        for (const PatientMarkerKind& kind : tuning.kinds)
            EXPECT_GE(Difference(kind.background, kind.icon, matrix), 40.0f) << vision;
    // All three pairs are needed, since the first two checks would still pass if kinds 0 and 2
    // shared a shape.
    EXPECT_NE(tuning.kinds[0].shape, tuning.kinds[1].shape);
    EXPECT_NE(tuning.kinds[1].shape, tuning.kinds[2].shape);
    EXPECT_NE(tuning.kinds[0].shape, tuning.kinds[2].shape);
}

// An empty fixture under its own name, because GoogleTest does not allow TEST and TEST_F in one
// suite.
class MarkersBuilderTest : public Kiln::Testing::EngineFixture { };

TEST_F(MarkersBuilderTest, EachKindShowsItsOwnShapeAtLeastSixteenPixelsAcrossOnAPhone)
{
    engine.Render().SetScreenSize(540, 960);
    Kiln::Canvas& canvas = Make("Canvas").AddComponent<Kiln::Canvas>();
    const MarkersTuning tuning;
    MarkerView* marker = nullptr;
    scene->Build([&] {
        // The kinds go in with their order kept, so index k means the same in the tuning, in
        // ShowKind and in the "Kind k" child names.
        const Kiln::Template tpl = MakeMarkerTemplate(tuning.patient, { tuning.kinds.begin(), tuning.kinds.end() });
        marker = scene->Instantiate(tpl, &canvas.Object()).GetComponent<MarkerView>();
    });
    RunFrames(1);
    Kiln::GameObject& disc = *marker->Object().FindChild("Disc");
    for (std::size_t k = 0; k < tuning.kinds.size(); ++k) {
        SCOPED_TRACE(k);
        marker->ShowKind(k);
        RunFrames(1);
        EXPECT_EQ(marker->Kind(), k);
        EXPECT_EQ(disc.GetComponent<Kiln::Image>()->Color(), tuning.kinds[k].background);
        // Exactly one shape may be active; this also catches the previous pass's shape staying on.
        for (std::size_t other = 0; other < tuning.kinds.size(); ++other)
            EXPECT_EQ(disc.FindChild("Kind " + std::to_string(other))->ActiveSelf(), other == k);
        // The drawn shape's extent: the union of its pieces' rectangles.
        Kiln::ScreenRect extent { { 1e9f, 1e9f }, { -1e9f, -1e9f } };
        // The extent starts inside out, so the first piece sets both corners and a kind without
        // pieces fails the size checks.
        for (Kiln::GameObject* piece : disc.FindChild("Kind " + std::to_string(k))->Children()) {
            const Kiln::ScreenRect r = piece->GetComponent<Kiln::UiRect>()->ScreenRectangle();
            extent.min = glm::min(extent.min, r.min);
            extent.max = glm::max(extent.max, r.max);
        }
        // Width and height are checked separately, so a 30 by 10 sliver fails.
        EXPECT_GE(extent.Size().x, 16.0f);
        EXPECT_GE(extent.Size().y, 16.0f);
    }
}

} // namespace
} // namespace Orv::Wardhopper
